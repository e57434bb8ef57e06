// The preferences page's state object, and the settings the page changes by
// the page's rules.
#include "core/script_literal.h"
#include "prefs/prefs_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>

#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "core/settings_table.h"
#include "core/settings_tabs.h"
#include "core/site_lists.h"
#include "pages/page_command.h"
#include "platform/resources.h"
#include "prefs/prefs_window.h"
#include "support/temp_home.h"

namespace {

// gtest builds a new fixture for each test, so each one starts with its own home_. The
// unknown-setting test below depends on this: it expects no settings file to exist when it begins.
class PrefsPageTest : public ::testing::Test {
 protected:
  testsupport::TempHome home_;
};

// The cases run in order on the same settings and nothing is reset between them, so each one looks
// only for its own fragment. The comma that ends a fragment pins the whole value: "zoom:67," does
// not match zoom:670.
TEST_F(PrefsPageTest, TheStateGivesEachSettingInThePagesForm) {
  struct Case {
    std::function<void()> set;
    std::string expected;
  };
  // Values are expected as the page uses them: zoom as a whole percentage (0.67 gives 67), lists
  // as counts (an empty NeverSave gives 0, "a.test,b.test" gives 2), and an empty Startup as
  // 'home'. The browser choices firefox and custom both come out as 'safari', while edge is kept.
  // The home address is escaped by the same helper in the expectation, so this checks that the
  // helper is applied, not what it produces.
  const std::vector<Case> cases = {
      {[] { Settings::Browsing().DefaultZoom = 0.67; }, "zoom:67,"},
      {[] { Settings::Browsing().DefaultZoom = 1.1; }, "zoom:110,"},
      {[] { Settings::Browsing().DefaultZoom = 1.25; }, "zoom:125,"},
      {[] { Settings::Browsing().UserAgentChoice = "firefox"; }, "ua:'safari',"},
      {[] { Settings::Browsing().UserAgentChoice = "custom:Agent/1.0"; }, "ua:'safari',"},
      {[] { Settings::Browsing().UserAgentChoice = "edge"; }, "ua:'edge',"},
      {[] { Settings::Browsing().Startup = ""; }, "startup:'home',"},
      {[] { Settings::Browsing().Startup = "restore"; }, "startup:'restore',"},
      {[] { Settings::Privacy().NeverSave = ""; }, "nosave:0,"},
      {[] { Settings::Privacy().NeverSave = "a.test,b.test"; }, "nosave:2,"},
      {[] { Settings::Sites().ZoomHosts = {"a.test", "b.test", "c.test"}; }, "zoomsites:3,"},
      {[] { Settings::Browsing().HomeURL = "https://a.test/?q='\\\n<"; },
       "home:" + Js::BreaksEscapedInPage("https://a.test/?q='\\\n<") + ","},
      {[] { Settings::Tabs().TabSleep = true; }, "tabsleep:true,"},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_NE(PrefsPage::StateJS("", false).find(c.expected), std::string::npos) << c.expected;
  }
  // The literal holds no raw line break or "<" that could end the script.
  const std::string state = PrefsPage::StateJS("https://cur.test/</script>", true);
  EXPECT_EQ(state.find('\n'), std::string::npos);
  EXPECT_EQ(state.find("</script>"), std::string::npos);
  // gv carries the second argument of StateJS.
  EXPECT_NE(state.find("gv:true,"), std::string::npos);
}

// Both values are tried because a key stuck at one of them would still pass a single round.
TEST_F(PrefsPageTest, EverySwitchOfTheSettingsTableIsInTheStateWithItsValue) {
  for (const bool on : {true, false}) {
    for (const Settings::Setting& row : Settings::Table())
      if (row.page) Settings::Flag(row) = on;
    const std::string state = PrefsPage::StateJS("", false);
    for (const Settings::Setting& row : Settings::Table()) {
      if (!row.page) continue;
      // The leading comma makes the whole key match. Without it, "hist:true," would also be found
      // inside "synchist:true,".
      const std::string pair = "," + std::string(row.page) + ":" + PrefsPage::B(on) + ",";
      EXPECT_NE(state.find(pair), std::string::npos) << pair;
    }
  }
}

// StartTab serves one call only: the first state opens on 'sync' and the next is back on
// 'general'.
TEST_F(PrefsPageTest, TheStateKeepsThePagesKeyOrderAndServesTheStartPaneOnce) {
  PrefsPage::StartTab = "sync";
  const std::string first = PrefsPage::StateJS("", false);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(first.rfind("{tab:'sync',gv:false,", 0), 0u) << first;
  EXPECT_EQ(PrefsPage::StateJS("", false).rfind("{tab:'general',", 0), 0u);
  std::size_t at = 0;
  for (const char* key :
       {"tab", "gv", "startup", "home", "cur", "engine", "zoom", "ua", "browsers", "defid", "myid", "favbar", "titlebar",
        "glass", "theme", "weather", "folder", "asksave", "showdl", "notifydl", "hist", "ads", "httpsonly", "notifask",
        "tabsleep", "tabsleepmin", "sleeping", "perms", "permsites", "permdef", "suggest", "lock", "nosave", "zoomsites",
        "autoupd", "devmenu", "syncfavs", "syncvault", "synchist", "syncnotes", "notesinfo", "syncprefs", "prefinfo",
        "histinfo", "syncinfo", "vaultinfo", "version"}) {
    // Each search starts just past the previous hit, so a key that comes too early in the state is
    // not found. The colon keeps "tabsleep" from matching "tabsleepmin". An extra key between two
    // listed ones would go unnoticed.
    const std::size_t found = first.find(std::string(key) + ":", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found + 1;
  }
  EXPECT_NE(first.find("permsites:{sites:"), std::string::npos);
  // The last value is a quoted string and no comma follows it before the brace.
  EXPECT_EQ(first.substr(first.size() - 2), "'}");
}

TEST_F(PrefsPageTest, ThePageFileIsWrittenWithItsStateAndNothingLoadsWhenItCannotBe) {
  Settings::Browsing().HomeURL = "https://home.test/";
  const std::string url = PrefsPage::WritePage("", false);
  ASSERT_FALSE(url.empty());
  const std::filesystem::path file = url.substr(std::string("file://").size());
  const std::string page = testsupport::ReadText(file);
  // The placeholder must be gone, replaced by the state.
  EXPECT_EQ(page.find("/*STATE*/"), std::string::npos);
  EXPECT_NE(page.find("home:'https://home.test/'"), std::string::npos);
  PrefsPage::DeletePage();
  EXPECT_FALSE(std::filesystem::exists(file));
  // A folder where the file goes: no address, so no older copy is shown.
  std::filesystem::create_directories(file / "x");
  // The subfolder x keeps the folder from being empty, so a plain remove cannot clear it out of
  // the way either. The failure is reported as an empty string.
  EXPECT_EQ(PrefsPage::WritePage("", false), "");
}

// The switches the page draws: sw("name", ...), and a check box that sends its own ["k","name"].
std::set<std::string> PageSwitches() {
  const std::string page = platform::Resource("pages/prefs.html");
  std::set<std::string> names;
  // The names must be lowercase letters only; a switch with a digit or a capital in its name would
  // be missed. The re delimiter is needed because the patterns contain a parenthesis followed by a
  // quote, which would end a plain raw string.
  static const std::regex drawn(R"re(\bsw\("([a-z]+)")re"), sent(R"re(\["k","([a-z]+)"\])re");
  for (const std::regex* pattern : {&drawn, &sent})
    for (auto it = std::sregex_iterator(page.begin(), page.end(), *pattern); it != std::sregex_iterator(); ++it)
      names.insert((*it)[1].str());
  return names;
}

// The page's switches and the table's are the same both ways, and each says whether it follows the
// user to other machines (only the window's own look, the downloads' notice, the updates and the
// development menu stay on each machine) and how a change reaches what it governs: a notice to the
// windows or a step of its own, unless it is read afresh at each use.
TEST_F(PrefsPageTest, ThePagesSwitchesAreTheTablesSyncUnlessLocalAndTellTheirChange) {
  const std::set<std::string> local = {"titlebar", "glass", "notifydl", "autoupd", "devmenu"};
  const std::set<std::string> read_at_use = {"asksave", "showdl",   "notifydl", "weather",  "autoupd",
                                             "ads",     "httpsonly", "suggest",  "tabsleep", "notifask"};
  // The sync switches come from the window's own list and take part only in the final comparison;
  // the two checks in the loop cover the table's rows alone.
  std::set<std::string> table(std::begin(PrefsWindow::kSyncSwitches), std::end(PrefsWindow::kSyncSwitches));
  for (const Settings::Setting& row : Settings::Table()) {
    if (!row.page) continue;
    table.insert(row.page);
    EXPECT_EQ(row.synced, !local.count(row.page)) << row.page;
    // One of the two is enough for a switch outside read_at_use, such as "favbar"; a switch in
    // that set, such as "ads", must have neither.
    EXPECT_EQ(row.notify || row.applied, !read_at_use.count(row.page)) << row.page;
  }
  EXPECT_EQ(PageSwitches(), table);
}

// The order of the cases matters: a refused value is recognised by the earlier one still being
// there. Zoom 25 and 350 leave the 0.67 stored by the first case, and "Yahoo" leaves "Google".
TEST_F(PrefsPageTest, SettingsFromThePageFollowItsRules) {
  struct Case {
    const char* key;
    const char* value;
    std::function<std::string()> read;
    std::string expected;
  };
  // std::to_string gives six decimals on both sides, so 0.67 is compared as "0.670000".
  const auto zoom = [] { return std::to_string(Settings::Browsing().DefaultZoom); };
  const auto home = [] { return Settings::Browsing().HomeURL; };
  const auto lock = [] { return std::to_string(Settings::Privacy().VaultLockMinutes); };
  const auto sleep = [] { return std::to_string(Settings::Tabs().TabSleepMinutes); };
  const auto ads = [] { return std::string(Settings::Privacy().BlockAds ? "on" : "off"); };
  // Numbers out of range are either refused, as for zoom, or brought to the nearest bound, as for
  // tabsleepmin, where 500 gives 240 and 0 gives 1. A switch is on only for "1", so "true" turns
  // ads off. An address without a scheme gets http for localhost and numeric hosts and https for
  // other names; a scheme already typed keeps its case.
  const std::vector<Case> cases = {
      {"zoom", "67", zoom, std::to_string(0.67)},
      {"zoom", "25", zoom, std::to_string(0.67)},
      {"zoom", "350", zoom, std::to_string(0.67)},
      {"ZOOM", "300", zoom, std::to_string(3.0)},
      {"home", "  example.org/a ", home, "https://example.org/a"},
      {"home", "HTTP://a.test", home, "HTTP://a.test"},
      {"home", "127.0.0.1:8080/x.html", home, "http://127.0.0.1:8080/x.html"},
      {"home", "localhost:3000", home, "http://localhost:3000/"},
      {"home", "192.168.1.20", home, "http://192.168.1.20/"},
      {"home", "example.org", home, "https://example.org/"},
      {"home", "intranet", home, "https://intranet"},
      {"home", "about:blank", home, "about:blank"},
      {"home", "File:///tmp/x.html", home, "File:///tmp/x.html"},
      {"home", "   ", home, ""},
      {"lock", "0", lock, "1"},
      {"lock", "2.9", lock, "2"},
      {"tabsleepmin", "500", sleep, "240"},
      {"tabsleepmin", "0", sleep, "1"},
      {"tabsleepmin", "30", sleep, "30"},
      {"ads", "1", ads, "on"},
      {"ads", "true", ads, "off"},
      {"ads", "1", ads, "on"},
      {"ads", "0", ads, "off"},
      {"ua", "firefox", [] { return Settings::Browsing().UserAgentChoice; }, "safari"},
      {"ua", "Chrome", [] { return Settings::Browsing().UserAgentChoice; }, "Chrome"},
      {"theme", "sepia", [] { return Settings::Look().ThemeMode; }, "auto"},
      {"startup", "later", [] { return Settings::Browsing().Startup; }, "home"},
      {"engine", "Google", [] { return Settings::Browsing().EngineName; }, "Google"},
      {"engine", "Yahoo", [] { return Settings::Browsing().EngineName; }, "Google"},
  };
  for (const Case& c : cases) {
    // True means that the key is known, not that the value was accepted: zoom 25 returns true as
    // well.
    EXPECT_TRUE(PrefsWindow::StoreSetting(c.key, c.value));
    EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.value;
  }
  // What the page sends arrives decoded; the time pair and bare pieces change nothing.
  const auto command = PageCommand::Decode("http://vovazur.ido/set?=x&junk&k=home&v=a.example%2F%3Fx%3D1%26y&_=17");
  ASSERT_TRUE(command.has_value());
  // The address is split at "&" before it is decoded, so the %26 inside v becomes part of the
  // value instead of starting a new pair.
  EXPECT_TRUE(PrefsWindow::StoreSetting(command->Text("k"), command->Text("v")));
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://a.example/?x=1&y");
}

TEST_F(PrefsPageTest, AnUnknownSettingChangesAndSavesNothing) {
  const std::filesystem::path file = Settings::DataFolder() / "reglages.txt";
  EXPECT_FALSE(PrefsWindow::StoreSetting("syncsomething", "1"));
  EXPECT_FALSE(PrefsWindow::StoreSetting("", "1"));
  EXPECT_FALSE(testsupport::Exists(file));
  // A known key creates the file at once, which shows that its absence above was due to the
  // refusals.
  EXPECT_TRUE(PrefsWindow::StoreSetting("hist", "0"));
  EXPECT_TRUE(testsupport::Exists(file));
}

TEST(PrefsWindowHeightTest, HeightsAreBoundedAndEasedOverFourteenSteps) {
  // A height that is too small gives 0 instead of being raised to 200, while one that is too large
  // is cut to 900.
  EXPECT_EQ(PrefsWindow::TargetHeight(150), 0);
  EXPECT_EQ(PrefsWindow::TargetHeight(200), 200);
  EXPECT_EQ(PrefsWindow::TargetHeight(1200), 900);
  // Step 0 is the start and step 14 the end; later steps stay at the end. At step 7 half the time
  // has passed, so the eased share is 1 - 0.5^3 = 0.875, and 300 + 300 * 0.875 = 562.5 rounds to
  // 563.
  EXPECT_EQ(PrefsWindow::StepHeight(300, 600, 0), 300);
  EXPECT_EQ(PrefsWindow::StepHeight(300, 600, 14), 600);
  EXPECT_EQ(PrefsWindow::StepHeight(300, 600, 20), 600);
  // Fast at first, slowing towards the end: a cubic ease-out.
  EXPECT_EQ(PrefsWindow::StepHeight(300, 600, 7), 563);
  // The height may repeat from one step to the next but must not go back while growing.
  int last = 300;
  for (int step = 1; step <= 14; ++step) {
    const int h = PrefsWindow::StepHeight(300, 600, step);
    EXPECT_GE(h, last) << step;
    last = h;
  }
  // Shrinking uses the same steps and also lands exactly on its target.
  EXPECT_EQ(PrefsWindow::StepHeight(600, 300, 14), 300);
}

}  // namespace
