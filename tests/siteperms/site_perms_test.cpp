#include "siteperms/site_perms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "siteperms/site_perm_store.h"
#include "support/temp_home.h"

namespace {

TEST(SitePermsTest, PlainAddressesAreUpgradedUnlessLocalOrAllowed) {
  Settings::HttpsOnly = true;
  struct Case {
    const char* url;
    const char* upgraded;
  };
  const Case cases[] = {
      {"http://old.test/a?b", "https://old.test/a?b"},
      {"HTTP://Old.test/", "https://Old.test/"},
      {"https://old.test/", ""},
      {"http://localhost:3000/", ""},
      {"http://127.0.0.1:8080/", ""},
      {"http://printer.local/", ""},
      {"http://[::1]:8080/", ""},
      {"ftp://old.test/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::UpgradeFor(c.url), c.upgraded) << c.url;

  SitePerms::AllowHttp("old.test");
  EXPECT_EQ(SitePerms::UpgradeFor("http://www.old.test/x"), "");  // the same host key
  EXPECT_EQ(SitePerms::UpgradeFor("http://new.test/"), "https://new.test/");
  Settings::HttpsOnly = false;
  EXPECT_EQ(SitePerms::UpgradeFor("http://new.test/"), "");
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
