// The window's waiting address and load watchdog on the virtual clock, with a
// stand-in window that answers for its tabs.
#include "window/window_navigation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/virtual_clock.h"

namespace {

class StandInHost : public WindowNavigation::Host {
 public:
  bool RaceClosing() const override { return closing; }
  std::optional<WwwRace::TabState> RaceTabState(const void* tab) override {
    auto it = tabs.find(tab);
    if (it == tabs.end()) return std::nullopt;
    return it->second;
  }
  void RaceGiveUp(const void*, const std::string&) override {}
  void RaceStartProbe(WwwProbe&) override {}
  void PendingDue() override { due.push_back(nav->TakePending()); }
  void LoadStalled(const void* tab, const std::string& url) override { stalled.push_back({tab, url}); }

  WindowNavigation* nav = nullptr;
  bool closing = false;
  std::map<const void*, WwwRace::TabState> tabs;
  std::vector<WindowNavigation::Pending> due;
  std::vector<std::pair<const void*, std::string>> stalled;
};

class WindowNavigationTest : public ::testing::Test {
 protected:
  WindowNavigationTest() { host_.nav = &nav_; }

  testsupport::VirtualClock clock_;
  StandInHost host_;
  WindowNavigation nav_{host_};
  int tab_object_ = 0;
  const void* tab_ = &tab_object_;
};

TEST_F(WindowNavigationTest, ASecondTextWithinTheDelayReplacesTheFirst) {
  nav_.Defer("https://first.test/", true);
  clock_.Advance(WindowNavigation::kDeferMs - 1);
  nav_.Defer("https://second.test/", false);
  EXPECT_EQ(nav_.PendingURL(), "https://second.test/");
  clock_.Advance(WindowNavigation::kDeferMs - 1);
  EXPECT_TRUE(host_.due.empty());
  clock_.Advance(1);
  ASSERT_EQ(host_.due.size(), 1u);
  EXPECT_EQ(host_.due[0].url, "https://second.test/");
  EXPECT_FALSE(host_.due[0].guessed);
  // Taken once: nothing waits any more.
  EXPECT_EQ(nav_.PendingURL(), "");
  EXPECT_EQ(nav_.TakePending().url, "");
}

TEST_F(WindowNavigationTest, TheWatchdogProbesOnlyALoadThatStillWaitsForItsFirstDocument) {
  struct Case {
    const char* name;
    bool known, loading;
    std::int64_t begins;  // the tab's document count when the watch ends; the watch began at 3
    bool unwatched, closing, stalls;
  };
  const Case cases[] = {
      {"still waiting", true, true, 3, false, false, true},
      {"a document began", true, true, 4, false, false, false},
      {"the load ended", true, false, 3, false, false, false},
      {"the tab left the window", false, true, 3, false, false, false},
      {"the user stopped it", true, true, 3, true, false, false},
      {"the window is closing", true, true, 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.stalled.clear();
    host_.tabs.clear();
    host_.closing = false;
    nav_.Watch(tab_, "https://slow.test/", 3);
    EXPECT_EQ(nav_.WatchedTab(), tab_);
    if (c.known) host_.tabs[tab_] = {.loading = c.loading, .begin_count = c.begins};
    if (c.unwatched) nav_.Unwatch(tab_);
    host_.closing = c.closing;
    clock_.Advance(WindowNavigation::kWatchMs - 1);
    EXPECT_TRUE(host_.stalled.empty());
    clock_.Advance(1);
    EXPECT_EQ(host_.stalled.size(), c.stalls ? 1u : 0u);
    if (c.stalls) {
      EXPECT_EQ(host_.stalled[0], (std::pair<const void*, std::string>{tab_, "https://slow.test/"}));
    }
    if (!c.closing) {
      EXPECT_EQ(nav_.WatchedTab(), nullptr);
    }
  }
}

TEST_F(WindowNavigationTest, AnotherLoadRestartsTheWaitAndOnlyItsTabIsLetGo) {
  int other_object = 0;
  const void* other = &other_object;
  host_.tabs[tab_] = {.loading = true, .begin_count = 1};
  host_.tabs[other] = {.loading = true, .begin_count = 1};
  nav_.Watch(tab_, "https://a.test/", 1);
  clock_.Advance(WindowNavigation::kWatchMs - 1);
  nav_.Watch(other, "https://b.test/", 1);
  nav_.Unwatch(tab_);  // not the watched one any more: no effect
  clock_.Advance(WindowNavigation::kWatchMs - 1);
  EXPECT_TRUE(host_.stalled.empty());
  clock_.Advance(1);
  ASSERT_EQ(host_.stalled.size(), 1u);
  EXPECT_EQ(host_.stalled[0].first, other);
  EXPECT_EQ(host_.stalled[0].second, "https://b.test/");
}

}  // namespace
