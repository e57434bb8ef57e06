// Which tabs a main window opens first from its options, and which run flags it uses up.
#include "window/start_tabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/restart_session.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "platform/relaunch.h"
#include "support/temp_home.h"

namespace {

using StartTabs::Decide;
using StartTabs::Plan;

std::vector<std::string> Urls(const Plan& plan) {
  std::vector<std::string> out;
  for (const auto& tab : plan.tabs) out.push_back(tab.url + (tab.pinned ? " (pinned)" : ""));
  return out;
}

class StartTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    Settings::Sites().PinnedURLs = {"https://mail.test/", "https://chat.test/"};
    Settings::Browsing().Startup = "restore";
    Settings::Browsing().HomeURL = "https://home.test/";
  }
  void TearDown() override {
    ResetRunState();
    Settings::Sites().PinnedURLs.clear();
    Settings::Browsing().Startup = "home";
    Settings::Browsing().HomeURL.clear();
  }
  // The run's flags, as at the start of a run.
  static void ResetRunState() { Settings::PinnedRestored = Settings::SessionRestored = false; }

  static Plan Browser(const std::string& handed = "") { return Decide({.first_url = handed}, std::nullopt, nullptr); }
  static Plan Private(bool store_ok, const std::string& handed = "") {
    return Decide({.is_private = true, .first_url = handed}, std::nullopt, [store_ok] { return store_ok; });
  }

  testsupport::TempHome home_;
};

TEST_F(StartTabsTest, TheFirstBrowserWindowRestoresPinnedTabsThenTheSessionAndLaterOnesOpenHome) {
  ASSERT_TRUE(Settings::SaveSession({"https://a.test/", "https://b.test/", "https://c.test/"}));
  EXPECT_EQ(Urls(Browser()), (std::vector<std::string>{"https://mail.test/ (pinned)", "https://chat.test/ (pinned)",
                                                        "https://a.test/", "https://b.test/", "https://c.test/"}));
  EXPECT_TRUE(Settings::PinnedRestored);
  EXPECT_TRUE(Settings::SessionRestored);
  // Once per run: a second window shows only the home address.
  EXPECT_EQ(Urls(Browser()), std::vector<std::string>{"https://home.test/"});
  Settings::Browsing().HomeURL = "";
  EXPECT_EQ(Urls(Browser()), std::vector<std::string>{""});
}

TEST_F(StartTabsTest, AnEmptyOrMissingSessionFallsThroughToHomeOrTheNewTabPage) {
  EXPECT_EQ(Urls(Browser()), (std::vector<std::string>{"https://mail.test/ (pinned)", "https://chat.test/ (pinned)",
                                                        "https://home.test/"}));
  Settings::PinnedRestored = Settings::SessionRestored = false;
  Settings::Browsing().HomeURL = "";
  ASSERT_TRUE(Settings::SaveSession({}));
  EXPECT_EQ(Urls(Browser()).back(), "");
  // The choice "home" never reads the session.
  Settings::PinnedRestored = Settings::SessionRestored = false;
  Settings::Browsing().Startup = "home";
  ASSERT_TRUE(Settings::SaveSession({"https://a.test/"}));
  EXPECT_EQ(Urls(Browser()).back(), "");
}

// A link opened from another program while the browser is closed: the saved
// tabs still come, asleep, and the link after them, shown.
TEST_F(StartTabsTest, AHandedOverAddressComesAfterTheRestoredSessionAndAloneWhenTheChoiceIsNotRestore) {
  ASSERT_TRUE(Settings::SaveSession({"https://a.test/", "https://b.test/"}));
  const Plan first = Browser("https://moved.test/");
  EXPECT_EQ(Urls(first), (std::vector<std::string>{"https://mail.test/ (pinned)", "https://chat.test/ (pinned)",
                                                    "https://a.test/", "https://b.test/", "https://moved.test/"}));
  EXPECT_TRUE(first.tabs[2].asleep && first.tabs[3].asleep);
  EXPECT_FALSE(first.tabs.back().asleep);
  EXPECT_TRUE(first.tabs.back().handed);
  // Once per run: a later window with an address opens it alone.
  EXPECT_EQ(Urls(Browser("https://later.test/")), std::vector<std::string>{"https://later.test/"});

  // Any other choice opens the address alone, and pinned tabs wait for the next window.
  ResetRunState();
  Settings::Browsing().Startup = "home";
  EXPECT_EQ(Urls(Browser("https://moved.test/")), std::vector<std::string>{"https://moved.test/"});
  EXPECT_EQ(Urls(Browser()), (std::vector<std::string>{"https://mail.test/ (pinned)", "https://chat.test/ (pinned)",
                                                        "https://home.test/"}));
}

TEST_F(StartTabsTest, APrivateWindowOpensTheHandedAddressOrTheNewTabPageAndNeverThePinnedTabs) {
  Plan with = Private(true, "https://secret.test/");
  EXPECT_TRUE(with.is_private);
  EXPECT_EQ(Urls(with), std::vector<std::string>{"https://secret.test/"});
  EXPECT_TRUE(with.tabs[0].handed);
  Plan without = Private(true);
  EXPECT_EQ(Urls(without), std::vector<std::string>{""});
  EXPECT_TRUE(Settings::SessionRestored);
  EXPECT_FALSE(Settings::PinnedRestored);
}

TEST_F(StartTabsTest, APrivateWindowWithoutADataStoreOpensNothingAndLeavesTheRunFlags) {
  Plan plan = Private(false, "https://secret.test/");
  EXPECT_TRUE(plan.private_unavailable);
  EXPECT_FALSE(plan.is_private);
  EXPECT_TRUE(plan.tabs.empty());
  EXPECT_FALSE(Settings::SessionRestored);
  EXPECT_FALSE(Settings::PinnedRestored);
}

TEST_F(StartTabsTest, AWebAppWindowOpensItsAddressAndMarksTheSessionPlaced) {
  // Neither a handed address nor privacy changes what a web app's window shows.
  EXPECT_EQ(Urls(Decide({.is_private = true, .first_url = "https://moved.test/"}, std::string("https://app.test/"),
                        nullptr)),
            std::vector<std::string>{"https://app.test/"});
  EXPECT_TRUE(Settings::SessionRestored);
  EXPECT_FALSE(Settings::PinnedRestored);
}

TEST_F(StartTabsTest, ARunStartedByARestartBringsBackEachWindowWhateverTheStartUpChoice) {
  Settings::Browsing().Startup = "home";
  ASSERT_TRUE(Settings::SaveSession({"https://merged.test/"}));
  const std::string restart =
      RestartSession::Text({{"https://a.test/", "https://b.test/"}, {}, {"https://c.test/"}});
  testsupport::WriteText(Settings::DataFolder() / "relance.txt", restart);
  // An ordinary start leaves the file alone and brings nothing back.
  EXPECT_EQ(Urls(Browser()).back(), "https://home.test/");
  EXPECT_TRUE(std::filesystem::exists(Settings::DataFolder() / "relance.txt"));

  ResetRunState();
  RestartSession::testing::Reset();
  platform::relaunch::testing::SetStartedByRelaunch(true);
  Plan first = Browser();
  EXPECT_EQ(Urls(first), (std::vector<std::string>{"https://mail.test/ (pinned)", "https://chat.test/ (pinned)",
                                                    "https://a.test/", "https://b.test/"}));
  EXPECT_TRUE(first.more_windows);
  EXPECT_FALSE(std::filesystem::exists(Settings::DataFolder() / "relance.txt"));
  Plan second = Browser();
  EXPECT_EQ(Urls(second), std::vector<std::string>{"https://c.test/"});
  EXPECT_FALSE(second.more_windows);
  EXPECT_EQ(Urls(Browser()), std::vector<std::string>{"https://home.test/"});
  platform::relaunch::testing::SetStartedByRelaunch(false);
}

}  // namespace
