// The developer, language and web-app commands, with a stand-in host.
#include "commands/dev_commands.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "stand_in_command_host.h"
#include "support/temp_home.h"

namespace {

using Calls = std::vector<std::string>;

using DevCommandsTest = testsupport::CommandTest;

// Each row gives the tag, whether a tab is open, whether the inspector works, and the exact calls
// expected. Without a tab nothing reaches the host, yet Run still returns true. When the inspector
// fails, devconsole falls back to ShowConsoleWindow, while the other three commands report
// InspectorUnavailable.
TEST_F(DevCommandsTest, InspectorCommandsExplainWhatTheViewCannotDo) {
  const std::tuple<const char*, bool, bool, Calls> cases[] = {
      {"devinspector", true, true, {"Inspector(show)"}},
      {"devinspector", true, false, {"Inspector(show)", "InspectorUnavailable"}},
      {"devselect", true, false, {"Inspector(toggleElementSelection)", "InspectorUnavailable"}},
      {"devtimeline", true, false, {"Inspector(togglePageProfiling)", "InspectorUnavailable"}},
      {"devconsole", true, true, {"Inspector(showConsole)"}},
      {"devconsole", true, false, {"Inspector(showConsole)", "ShowConsoleWindow"}},
      {"devinspector", false, true, {}},
      {"devconsole", false, false, {}},
  };
  for (const auto& [tag, tab, works, expected] : cases) {
    // One host serves all rows, so the log is emptied first; otherwise a row would also be
    // compared with the calls of the rows before it.
    host_.calls.clear();
    host_.has_tab = tab;
    host_.inspector_works = works;
    EXPECT_TRUE(DevCommands::Run(tag, host_));
    EXPECT_EQ(host_.calls, expected) << tag << " tab " << tab << " works " << works;
  }
}

TEST_F(DevCommandsTest, PrefixedCommandsCarryTheirArgument) {
  DevCommands::OpenWith("Firefox", host_);
  // "default" reaches ApplyUA as an empty identity, while "iphone" passes through unchanged. Both
  // are followed by RefreshDevMenu; SetResponsive is not.
  DevCommands::SetUA("default", host_);
  DevCommands::SetUA("iphone", host_);
  DevCommands::SetResponsive("ipad", host_);
  // From here there is no tab: the second OpenWith must add nothing, which is why the list below
  // holds a single OpenWithApp.
  host_.has_tab = false;
  DevCommands::OpenWith("Firefox", host_);
  EXPECT_EQ(host_.calls, (Calls{"OpenWithApp(Firefox|https://shop.test/page)", "ApplyUA()", "RefreshDevMenu",
                                "ApplyUA(iphone)", "RefreshDevMenu", "SetResponsive(ipad)"}));
}

TEST(DevCommandsResponsiveTest, KindsGiveTheSizeAndTheIdentity) {
  const DevCommands::ResponsiveKind cases[] = {
      {"iphonese", 375, 667, "iphone"}, {"iphone15", 393, 852, "iphone"}, {"ipad", 820, 1180, "ipad"},
      {"ipadpro", 1024, 1366, "ipad"},  {"laptop", 1280, 800, ""},
  };
  for (const auto& c : cases) {
    // The ipad row is looked up as "IPad" to show that case does not matter; the kind found must
    // still carry the lower-case key of the table.
    const DevCommands::ResponsiveKind k = DevCommands::ResponsiveKindOf(c.key == std::string("ipad") ? "IPad" : c.key);
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.width, c.width) << c.key;
    EXPECT_EQ(k.height, c.height) << c.key;
    EXPECT_EQ(k.identity, c.identity) << c.key;
  }
  // Anything that is not a kind gives "off" with no size and no identity. "iphone" belongs here
  // too: it is the identity shared by iphonese and iphone15, not a kind of its own.
  for (const char* off : {"off", "", "iphone", "watch"}) {
    const DevCommands::ResponsiveKind k = DevCommands::ResponsiveKindOf(off);
    EXPECT_EQ(k.key, "off") << off;
    EXPECT_EQ(k.width + k.height, 0) << off;
    EXPECT_EQ(k.identity, "") << off;
  }
}

TEST_F(DevCommandsTest, ResponsiveToggleAndOtherUserAgent) {
  DevCommands::Run("devresponsive", host_);
  // 393 is the width of iphone15. The test sets it by hand between the two runs, so the second one
  // finds a size in force and switches it off instead of choosing iphone15 again.
  host_.responsive_w = 393;
  DevCommands::Run("devresponsive", host_);
  EXPECT_EQ(host_.calls, (Calls{"SetResponsive(iphone15)", "SetResponsive(off)"}));

  host_.calls.clear();
  // The prompt offers the current custom identity without its prefix, whatever the prefix's case:
  // "CUSTOM:Mine/1" is offered as "Mine/1". The answer is trimmed and gets a lower-case prefix, so
  // "  Other/2  " is applied as "custom:Other/2".
  host_.ua_override = "CUSTOM:Mine/1";
  host_.typed_text = "  Other/2  ";
  DevCommands::Run("devuaother", host_);
  // "chrome" is not a custom identity, so the prompt offers GlobalUA instead. An answer of spaces
  // trims to nothing and no ApplyUA follows.
  host_.ua_override = "chrome";
  host_.typed_text = "   ";
  DevCommands::Run("devuaother", host_);
  EXPECT_EQ(host_.calls,
            (Calls{"AskText(Agent d'utilisateur|Identité (User-Agent) à envoyer aux sites pour cet onglet :|Mine/1)",
                   "ApplyUA(custom:Other/2)",
                   "AskText(Agent d'utilisateur|Identité (User-Agent) à envoyer aux sites pour cet onglet :|GlobalUA)"}));
}

TEST_F(DevCommandsTest, DownloadLogSwitchesAndRebuildsTheBar) {
  // The setting is static and shared, so the test gives it a known start; two switches bring it
  // back to false.
  Settings::DownloadLog = false;
  DevCommands::Run("devdllog", host_);
  EXPECT_TRUE(Settings::DownloadLog);
  DevCommands::Run("devdllog", host_);
  EXPECT_FALSE(Settings::DownloadLog);
  // Switching on writes a first line to the log, switching off clears it. In both directions the
  // status comes next and the menu bar is rebuilt last.
  EXPECT_EQ(host_.calls, (Calls{"LogDownload(journal des téléchargements activé (Dorv Web 1.0.6))",
                                "ShowStatus(Journal des téléchargements activé)", "BuildMenuBar", "ClearDownloadLog",
                                "ShowStatus(Journal des téléchargements désactivé et effacé)", "BuildMenuBar"}));
}

TEST_F(DevCommandsTest, CachesServiceWorkersAndUserAgentReport) {
  DevCommands::Run("devclearcache", host_);
  // The same command now meets a host that could not clear its caches: an alert replaces the
  // status message.
  host_.caches_cleared = false;
  DevCommands::Run("devclearcache", host_);
  DevCommands::Run("devsw", host_);
  // The two uainfo runs take these values in turn. A leading "!" stands for a script that failed:
  // "!boom" ends up in the report as the error text "boom", in place of the agent.
  host_.script_values = {"Agent/5", "!boom"};
  DevCommands::Run("uainfo", host_);
  DevCommands::Run("uainfo", host_);
  EXPECT_EQ(host_.calls,
            (Calls{"ShowStatus(Caches vidés)", "Alert(Impossible de vider les caches)",
                   "RunScript(window.__dorvSW = un)", "ShowServiceWorkersLater(500)",
                   "Alert(Identité envoyée aux sites\n\nDemandée : GlobalUA\n\nRéellement utilisée : Agent/5)",
                   "Alert(Identité envoyée aux sites\n\nDemandée : GlobalUA\n\nRéellement utilisée : (lecture "
                   "impossible : boom))"}));
  // Without a tab there is no page to ask, so neither command runs a script, schedules the worker
  // list or shows an alert.
  host_.calls.clear();
  host_.has_tab = false;
  DevCommands::Run("devsw", host_);
  DevCommands::Run("uainfo", host_);
  EXPECT_TRUE(host_.calls.empty());

  // The failure report once more, in English: both the frame of the message and the bracketed
  // error must be translated, while the error's own text stays as it came.
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  host_.has_tab = true;
  host_.script_values = {"!boom"};
  DevCommands::Run("uainfo", host_);
  EXPECT_EQ(host_.calls, (Calls{"Alert(Identity sent to sites\n\nRequested: GlobalUA\n\nActually used: (could not be "
                                "read: boom))"}));
}

TEST_F(DevCommandsTest, LanguageAsksForARestartOnlyWhenItChanges) {
  // French is already the language in use and the case of the code does not count, so nothing is
  // stored and no question is asked.
  DevCommands::ChooseLanguage("FR", host_);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_TRUE(host_.questions.empty());

  // Answers are button indexes, used in turn: 1 is "Plus tard" for "de", 0 is "Relancer
  // maintenant" for the empty choice. Both choices are stored, but only the second is followed by
  // Relaunch.
  host_.answers = {1, 0};
  DevCommands::ChooseLanguage("de", host_);
  DevCommands::ChooseLanguage("", host_);
  EXPECT_EQ(host_.calls, (Calls{"ChooseLanguage(de)", "ChooseLanguage()", "Relaunch"}));
  ASSERT_EQ(host_.questions.size(), 2u);
  EXPECT_EQ(host_.questions[0].message, "Relancer Dorv Web pour changer de langue ?");
  EXPECT_EQ(host_.questions[0].buttons, (std::vector<std::string>{"Relancer maintenant", "Plus tard"}));
}

TEST_F(DevCommandsTest, InstallingAWebApp) {
  // A title of 70 characters is too long for the suggested name: it is cut to 57 plus an ellipsis.
  // The name typed is trimmed before the install, so the app is called "Boutique".
  host_.title = std::string(70, 'T');
  host_.typed_text = " Boutique ";
  DevCommands::Run("devappinstall", host_);
  EXPECT_EQ(host_.calls, (Calls{"AskText(Installer comme Web App|Nom de la Web App :|" + std::string(57, 'T') + "…)",
                                "InstallWebApp(Boutique|https://shop.test/page)", "OpenLastWebApp"}));
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0].message, "« Boutique » est installée.");
  EXPECT_EQ(host_.calls_before_question, std::vector<std::size_t>{2});  // told before the app's window opens

  host_.calls.clear();
  host_.questions.clear();
  // The host's error becomes the explanation under a general message. InstallWebApp must stay the
  // last call: after a failure there is no app window to open.
  host_.install_error = "Seules les pages web peuvent devenir des Web Apps.";
  DevCommands::Run("devappinstall", host_);
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0].message, "Installation impossible.");
  EXPECT_EQ(host_.questions[0].explanation, host_.install_error);
  EXPECT_EQ(host_.calls.back(), "InstallWebApp(Boutique|https://shop.test/page)");

  host_.calls.clear();
  // No text at all, unlike an empty one, stands for a cancelled prompt; the command stops there,
  // before any install.
  host_.typed_text.reset();
  DevCommands::Run("devappinstall", host_);
  EXPECT_EQ(host_.calls.size(), 1u);  // the prompt only
}

}  // namespace
