// The ad and tracker table and the popup gate: no display.
#include "privacy/ad_shield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/settings_privacy.h"
#include "platform/window.h"
#include "support/virtual_clock.h"

namespace {

TEST(AdShieldTest, HostOfKeepsTheBareLowerCaseHostAfterTheScheme) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"https://www.DoubleClick.net/ad?x=1#f", "www.doubleclick.net"},  // "www." stays
      {"HTTPS://User:Secret@Ads.Example.COM:8443/p", "ads.example.com"},
      {"http://a.b.c.d:80", "a.b.c.d"},
      {"http://host.test?q=/x", "host.test"},  // the first of "/", "?", "#" ends it
      {"http://host.test#a/b", "host.test"},
      {"https://host.test./", "host.test."},  // a trailing dot stays
      {"http://a@b@c.test/", "b@c.test"},      // only up to the first "@" goes
      {"http://[::1]:8080/", "["},             // brackets are no exception
      {"http://192.168.0.1/", "192.168.0.1"},
      {"blob:https://ads.doubleclick.net/5e3c", "ads.doubleclick.net"},
      {"ftp://files.test/x", "files.test"},
      {"doubleclick.net", ""},
      {"about:blank", ""},
      {"mailto:ann@doubleclick.net", ""},
      {"", ""},
      {"http://", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AdShield::HostOf(c.url), c.host) << c.url;
}

TEST(AdShieldTest, AListedNameBlocksItselfAndItsSubDomainsOnly) {
  const struct {
    const char* url;
    bool blocked;
  } cases[] = {
      {"https://doubleclick.net/", true},
      {"https://www.doubleclick.net/", true},
      {"https://a.b.c.doubleclick.net/x", true},
      {"HTTPS://USER:pw@Stats.DoubleClick.NET:444/?q", true},
      {"https://notdoubleclick.net/", false},  // the same letters without a dot between
      {"https://doubleclick.net.evil.test/", false},
      {"https://ads.yahoo.com/", true},  // a listed host of three labels
      {"https://eu.ads.yahoo.com/x", true},
      {"https://yahoo.com/", false},  // its parent is not listed
      {"https://mail.yahoo.com/", false},
      {"https://net/", false},  // the last label alone is never looked up
      {"http://localhost:8080/", false},
      {"http://10.0.0.1/", false},
      {"http://[2001:db8::1]/", false},
      {"doubleclick.net/path", false},  // no "://": no host
      {"", false},
      {"blob:https://www.taboola.com/9f1a", true},
      {"blob:https://shop.test/9f1a", false},
      {"https://doubleclick.net./", false},  // a trailing dot is another name
  };
  for (const auto& c : cases) EXPECT_EQ(AdShield::HostBlocked(c.url), c.blocked) << c.url;
}

TEST(AdShieldTest, TheTableHoldsNinetyFiveDistinctLowerCaseNames) {
  const auto names = AdShield::Domains();
  ASSERT_EQ(names.size(), 95u);
  std::set<std::string> distinct;
  int by_labels[5] = {};
  for (std::string_view name : names) {
    distinct.emplace(name);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'; }))
        << name;
    EXPECT_FALSE(name.starts_with('.') || name.ends_with('.') || name.find("..") != std::string_view::npos) << name;
    const auto labels = 1 + std::count(name.begin(), name.end(), '.');
    ASSERT_LT(labels, 5) << name;
    ++by_labels[labels];
  }
  EXPECT_EQ(distinct.size(), 95u);
  EXPECT_EQ(by_labels[2], 91);
  EXPECT_EQ(by_labels[3], 4);
  // Every listed name blocks itself.
  for (std::string_view name : names) EXPECT_TRUE(AdShield::HostBlocked("https://" + std::string(name) + "/")) << name;
}

TEST(AdShieldTest, TheTableAsJSONIsAnArrayOfItsNinetyFiveNames) {
  const std::string json = AdShield::DomainsJSON();
  EXPECT_EQ(json.find(' '), std::string::npos);
  const auto parsed = nlohmann::json::parse(json);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), 95u);
  std::set<std::string> got, listed;
  for (const auto& name : parsed) {
    ASSERT_TRUE(name.is_string());
    got.insert(name.get<std::string>());
  }
  for (std::string_view name : AdShield::Domains()) listed.emplace(name);
  EXPECT_EQ(got, listed);
}

// The gate on the virtual clock: a press less than 5 s old, with the program in front.
TEST(AdShieldTest, APopUpNeedsAPressUnderFiveSecondsOldWhileTheProgramIsActive) {
  testsupport::VirtualClock clock;
  const bool block_ads = Settings::Privacy().BlockAds;
  const struct {
    const char* name;
    bool block_ads;
    const char* url;
    int press_ago_ms;  // -1: no press at all
    bool active;
    bool allowed;
  } cases[] = {
      {"blocking off allows anything", false, "https://doubleclick.net/", -1, false, true},
      {"a listed host right after a press", true, "https://ads.doubleclick.net/", 0, true, false},
      {"a fresh press", true, "https://shop.test/", 0, true, true},
      {"just under 5 s", true, "https://shop.test/", 4999, true, true},
      {"exactly 5 s", true, "https://shop.test/", 5000, true, false},
      {"no press at all", true, "https://shop.test/", -1, true, false},
      {"another program in front", true, "https://shop.test/", 100, false, false},
  };
  for (const auto& c : cases) {
    Settings::Privacy().BlockAds = c.block_ads;
    AdShield::testing::SetAppActive(c.active);
    if (c.press_ago_ms >= 0) {
      platform::NoteUserPress();
      clock.Advance(c.press_ago_ms);
    } else {
      clock.Advance(60000);  // any earlier press is long past
    }
    EXPECT_EQ(AdShield::AllowPopup(c.url), c.allowed) << c.name;
  }
  AdShield::testing::SetAppActive(std::nullopt);
  Settings::Privacy().BlockAds = block_ads;
}

TEST(AdShieldTest, OnePressOpensOneWindowAndTheRestAreRefused) {
  testsupport::VirtualClock clock;
  const bool block_ads = Settings::Privacy().BlockAds;
  Settings::Privacy().BlockAds = true;
  AdShield::testing::SetAppActive(true);
  platform::NoteUserPress();
  EXPECT_TRUE(AdShield::AllowPopup("https://shop.test/one"));
  for (const char* more : {"https://shop.test/two", "https://other.test/"}) EXPECT_FALSE(AdShield::AllowPopup(more));
  clock.Advance(100);
  platform::NoteUserPress();
  EXPECT_TRUE(AdShield::AllowPopup("https://shop.test/two"));
  AdShield::testing::SetAppActive(std::nullopt);
  Settings::Privacy().BlockAds = block_ads;
}

}  // namespace
