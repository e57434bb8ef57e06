// A window that restores a large session loads only the tab it shows: the
// others start asleep, keep their address, and load when selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/site_lists.h"
#include "support/temp_home.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"
#include "window/start_tabs.h"

namespace {

std::vector<std::string> Pages(int count, const std::string& prefix) {
  std::vector<std::string> urls;
  for (int i = 0; i < count; ++i) urls.push_back(prefix + std::to_string(i));
  return urls;
}

TEST(BoundedRestore, BeyondTwentyRestoredTabsAllButTheShownOneStartAsleep) {
  testsupport::TempHome home;
  // (pinned tabs, session tabs) → tabs that start awake.
  const struct {
    int pinned, session;
    std::size_t awake;
  } cases[] = {{0, 1, 1}, {0, 20, 20}, {2, 18, 20}, {0, 21, 1}, {2, 19, 1}, {0, 5000, 1}};
  for (const auto& c : cases) {
    Settings::PinnedURLs = Pages(c.pinned, "https://pin.test/");
    Settings::Startup = "restore";
    Settings::PinnedRestored = Settings::SessionRestored = false;
    ASSERT_TRUE(Settings::SaveSession(Pages(c.session, "https://s.test/")));
    const StartTabs::Plan plan = StartTabs::Decide(std::nullopt, nullptr);
    ASSERT_EQ(plan.tabs.size(), static_cast<std::size_t>(c.pinned + c.session));
    std::size_t awake = 0;
    for (const StartTabs::Tab& tab : plan.tabs) awake += tab.asleep ? 0 : 1;
    EXPECT_EQ(awake, c.awake) << c.pinned << " + " << c.session;
    EXPECT_FALSE(plan.tabs.back().asleep);
  }
  Settings::PinnedURLs.clear();
}

class BoundedRestoreWindow : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    for (int i = 0; i < kTabs; ++i)
      server_.Route("/p" + std::to_string(i), testsupport::ColouredPage("Page " + std::to_string(i), "#fff"));
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    Settings::Startup = "home";
  }

  static constexpr int kTabs = 60;
};

TEST_F(BoundedRestoreWindow, OnlyTheShownTabLoadsAndASleepingOneLoadsWhenSelected) {
  const std::vector<std::string> urls = Pages(kTabs, server_.URL("/p"));
  Settings::Startup = "restore";
  Settings::PinnedURLs.clear();
  Settings::PinnedRestored = Settings::SessionRestored = false;
  ASSERT_TRUE(Settings::SaveSession(urls));

  MainWindow* window = Open();
  ASSERT_EQ(window->Tabs.size(), static_cast<std::size_t>(kTabs));
  EXPECT_EQ(window->CurrentIndex, kTabs - 1);
  WaitLoaded(window, urls.back());
  EXPECT_EQ(window->SleepingCount(), kTabs - 1);
  for (int i = 0; i + 1 < kTabs; ++i) {
    const BrowserTab& tab = *window->Tabs[static_cast<std::size_t>(i)];
    EXPECT_EQ(tab.PageURL, urls[static_cast<std::size_t>(i)]);
    EXPECT_EQ(server_.RequestCount("/p" + std::to_string(i)), 0u) << i;
  }
  // The session written again still holds every tab, in order.
  std::vector<std::string> session;
  window->AddSessionTo(session);
  EXPECT_EQ(session, urls);

  window->SelectTab(7);
  WaitLoaded(window, urls[7]);
  EXPECT_FALSE(window->Tabs[7]->Sleeping);
  EXPECT_EQ(server_.RequestCount("/p7"), 1u);
  EXPECT_EQ(window->SleepingCount(), kTabs - 2);
}

}  // namespace
