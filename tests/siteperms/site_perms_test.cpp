#include "siteperms/site_perms.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/settings_privacy.h"
#include "siteperms/site_perm_store.h"
#include "support/temp_home.h"

namespace {

class HttpsOnlyTest : public ::testing::Test {
 protected:
  void SetUp() override { SitePerms::testing::ClearHttpExceptions(); }
  void TearDown() override {
    SitePerms::testing::ClearHttpExceptions();
    Settings::Privacy().HttpsOnly = false;
  }
};

TEST_F(HttpsOnlyTest, PlainAddressesOfPublicHostsAloneAreUpgraded) {
  Settings::Privacy().HttpsOnly = true;
  struct Case {
    const char* url;
    const char* upgraded;  // "" when the address loads as it is
  };
  const Case cases[] = {
      {"http://old.example/a?b=C#Frag", "https://old.example/a?b=C#Frag"},
      {"HTTP://Old.Example/Path", "https://Old.Example/Path"},  // the scheme in capitals; the rest as written
      {"http://www.old.example/", "https://www.old.example/"},
      {"http://ann:pw@old.example/", "https://ann:pw@old.example/"},
      {"http://old.example:80/x", "https://old.example:80/x"},  // the default port is no port
      {"http://1a.example/", "https://1a.example/"},             // digits and letters in one label
      {"http://old.example:8080/", ""},                          // a port of its own
      {"http://localhost:3000/", ""},
      {"http://LOCALHOST/", ""},
      {"http://nas/", ""},  // a machine name
      {"http://intralocal/", ""},
      {"http://127.0.0.1:8765/page2.html", ""},
      {"http://192.168.1.1/", ""},
      {"http://10.0.0.1.5/", ""},
      {"http://[::1]:8080/", ""},
      {"http://[fe80::1]/", ""},
      {"http://app.localhost/", ""},
      {"http://printer.local/", ""},
      {"http://router.lan/", ""},
      {"http://wiki.internal/", ""},
      {"http://hr.intranet/", ""},
      {"http://mail.corp/", ""},
      {"http://box.home/", ""},
      {"http://pc.localdomain/", ""},
      {"http://shop.test/", ""},
      {"https://old.example/", ""},
      {"file:///tmp/a.html", ""},
      {"about:blank", ""},
      {"old.example/", ""},
      {"http://", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::UpgradeFor(c.url), c.upgraded) << c.url;

  Settings::Privacy().HttpsOnly = false;
  SitePerms::AllowHttp("other.example");
  for (const Case& c : cases) EXPECT_EQ(SitePerms::UpgradeFor(c.url), "") << c.url;
}

// Whether the engine, given the rule list, loads the address it wrote in
// https: the last rule that matches decides, as its content rules do.
bool EngineUpgrades(const std::string& rules, const std::string& url) {
  bool upgrade = false;
  for (const auto& rule : nlohmann::json::parse(rules)) {
    const std::regex filter(rule["trigger"]["url-filter"].get<std::string>(), std::regex::icase);
    if (!std::regex_search(url, filter)) continue;
    upgrade = rule["action"]["type"] == "make-https";
  }
  return upgrade;
}

// The engine's own rule list loads in https, before any request leaves,
// exactly the addresses UpgradeFor upgrades: user information never passes
// for a kept host. (An address with a port of its own the engine leaves as it is.)
TEST_F(HttpsOnlyTest, TheEnginesRulesUpgradeTheAddressesUpgradeForUpgrades) {
  Settings::Privacy().HttpsOnly = true;
  SitePerms::AllowHttp("kept.example");
  struct Case {
    const char* url;  // as the engine writes it
    bool upgraded;
  };
  const Case cases[] = {
      {"http://old.example/a?b=c", true},
      {"http://x:y@bank.example/compte?session=abc", true},
      {"http://x@bank.example/", true},
      {"http://nas:123@bank.example/", true},
      {"http://1.2:3@bank.example/", true},
      {"http://a.local:1@bank.example/", true},
      {"http://printer.local@bank.example/", true},
      {"http://kept.example:pw@bank.example/", true},
      {"http://[fe80::1]@bank.example/", true},
      {"http://u:p@nas/", false},
      {"http://nas/", false},
      {"http://localhost/x", false},
      {"http://192.168.1.1/", false},
      {"http://[fe80::1]/", false},
      {"http://printer.local/", false},
      {"http://www.kept.example/", false},
      {"http://u:p@kept.example/", false},
      {"http://sub.kept.example/", true},
  };
  const std::string rules = SitePerms::UpgradeRules();
  for (const Case& c : cases) {
    EXPECT_EQ(EngineUpgrades(rules, c.url), c.upgraded) << c.url;
    EXPECT_EQ(!SitePerms::UpgradeFor(c.url).empty(), c.upgraded) << c.url;
  }
}

TEST_F(HttpsOnlyTest, TheLocalHostRulesInTheirOrder) {
  struct Case {
    const char* host;
    bool local;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"  LOCALHOST  ", true},
      {"localhost:8080", true},
      {"old.example:8443", true},
      {"[::1]", true},
      {"nas", true},
      {"mylocal", true},  // one label that merely ends in "local"
      {"a.b.localhost", true},
      {"Printer.LOCAL", true},
      {"x.lan", true},
      {"x.internal", true},
      {"x.intranet", true},
      {"x.corp", true},
      {"x.home", true},
      {"x.localdomain", true},
      {"x.test", true},
      {"1.2.3.4.5", true},
      {"192.168.1.1", true},
      {"1a2.example", false},
      {"old.example", false},
      {"www.old.example", false},
      {"lan.example", false},
      {"example.local.example", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::IsLocalHost(c.host), c.local) << "'" << c.host << "'";
}

TEST_F(HttpsOnlyTest, HostsAllowedPlainHttpStayPlainForTheRun) {
  Settings::Privacy().HttpsOnly = true;
  SitePerms::AllowHttp("old.example");  // the host key of http://www.old.example/...
  SitePerms::AllowHttp("old.example");
  SitePerms::AllowHttp("");
  SitePerms::AllowHttp("new.example:8080");
  EXPECT_EQ(SitePerms::HttpExceptions(), (std::vector<std::string>{"old.example", "new.example:8080"}));
  EXPECT_TRUE(SitePerms::HttpAllowed("old.example"));
  EXPECT_FALSE(SitePerms::HttpAllowed("sub.old.example"));
  EXPECT_EQ(SitePerms::UpgradeFor("http://www.old.example/x"), "");
  EXPECT_EQ(SitePerms::UpgradeFor("http://old.example/x"), "");
  EXPECT_EQ(SitePerms::UpgradeFor("http://sub.old.example/"), "https://sub.old.example/");
  // Switching off and on forgets nothing.
  Settings::Privacy().HttpsOnly = false;
  Settings::Privacy().HttpsOnly = true;
  EXPECT_EQ(SitePerms::UpgradeFor("http://old.example/"), "");
}

TEST(SitePermsTest, OneDecisionOverKindRulePrivacyVisibilityAndAsking) {
  using D = SitePerms::Decision;
  constexpr int kAny = -1;
  struct Row {
    const char* kinds;
    const char* rules;
    int private_window, visible, asking;
    D decision;
  };
  // Every combination falls under exactly one row.
  const Row table[] = {
      {"cmlx", "n", kAny, kAny, kAny, D::Deny},
      {"x", "ag", 1, kAny, kAny, D::Deny},  // a private window is never asked, nor granted
      {"x", "g", 0, kAny, kAny, D::Allow},
      {"x", "a", 0, 0, kAny, D::Deny},  // a background tab is not asked; nothing is stored
      {"x", "a", 0, 1, 0, D::Deny},     // asking is off
      {"x", "a", 0, 1, 1, D::Ask},
      // Capture and location: the user's question stands in for the system's;
      // a granted letter (only from a hand-made file) grants nothing by itself.
      {"cml", "ag", kAny, 1, kAny, D::Ask},
      {"cml", "ag", kAny, 0, kAny, D::Deny},
  };
  auto holds = [](int want, bool value) { return want == kAny || want == static_cast<int>(value); };
  for (const char kind : std::string("cmlx"))
    for (const char rule : std::string("ang"))
      for (const bool private_window : {false, true})
        for (const bool visible : {false, true})
          for (const bool asking : {false, true}) {
            int matched = 0;
            for (const Row& row : table) {
              if (std::string(row.kinds).find(kind) == std::string::npos ||
                  std::string(row.rules).find(rule) == std::string::npos ||
                  !holds(row.private_window, private_window) || !holds(row.visible, visible) ||
                  !holds(row.asking, asking))
                continue;
              ++matched;
              EXPECT_EQ(SitePerms::Decide(std::string(1, kind), std::string(1, rule), private_window, visible,
                                          asking),
                        row.decision)
                  << kind << rule << " private " << private_window << " visible " << visible << " asking "
                  << asking;
            }
            EXPECT_EQ(matched, 1) << kind << rule << private_window << visible << asking;
          }
}

TEST(SitePermsTest, TitlesAndBodiesAreCutAtWholeCharacters) {
  auto times = [](const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  struct Case {
    std::string text;
    std::size_t limit;
    std::string cut;
  };
  const Case cases[] = {
      {times("a", 120), 120, times("a", 120)},
      {times("a", 121), 120, times("a", 120) + "…"},
      {times("é", 120), 120, times("é", 120)},           // 240 bytes, 120 characters
      {times("é", 121), 120, times("é", 120) + "…"},
      {"a" + times("😀", 120), 120, "a" + times("😀", 119) + "…"},  // never inside a 4-byte sequence
      {times("b", 300), 300, times("b", 300)},
      {times("b", 301), 300, times("b", 300) + "…"},
      {times("ß", 301), 300, times("ß", 300) + "…"},
      {"", 120, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::Cut(c.text, c.limit), c.cut) << c.text.size() << " bytes";
}

TEST(SitePermsTest, APageCanPostFiveNotificationsInAnyTwoSeconds) {
  SitePerms::ShowBudget budget;
  const std::pair<std::int64_t, bool> steps[] = {
      {1000, true}, {1000, true}, {1200, true}, {1500, true}, {2999, true},
      {2999, false}, {2999, false},  // a sixth within 2 s of the first
      {3000, true}, {3000, true},    // the two of 1000 have left the two seconds
      {3001, false},
      {3200, true},  // so has the one of 1200
      {9000, true}, {9000, true}, {9000, true}, {9000, true}, {9000, true}, {9000, false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(budget.Take(steps[i].first), steps[i].second) << "step " << i << " at " << steps[i].first;
}

TEST(SitePermsTest, TheDecidedNotificationRulesAreTheOriginsWebProcessesLearn) {
  testsupport::TempHome home;
  SitePerms::SetPerm("news.test", "x", "g");
  SitePerms::SetPerm("spam.test:8443", "x", "n");
  SitePerms::SetPerm("camera.test", "c", "n");  // no notification rule of its own
  SitePerms::SetDefault("x", "n");  // blocks camera.test too; hosts without a row are decided when they ask
  const platform::NotificationOrigins origins = SitePerms::DecidedOrigins();
  EXPECT_EQ(origins.allowed, (std::vector<std::string>{"https://news.test", "https://www.news.test",
                                                       "http://news.test", "http://www.news.test"}));
  EXPECT_EQ(origins.denied,
            (std::vector<std::string>{"https://spam.test:8443", "https://www.spam.test:8443", "http://spam.test:8443",
                                      "http://www.spam.test:8443", "https://camera.test", "https://www.camera.test",
                                      "http://camera.test", "http://www.camera.test"}));
}

}  // namespace
