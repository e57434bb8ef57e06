// The window's waiting address on the virtual clock, with a stand-in window.
#include "window/window_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_clock.h"

namespace {

class StandInHost : public WindowNavigation::Host {
 public:
  void PendingDue() override { due.push_back(nav->TakePending()); }

  WindowNavigation* nav = nullptr;
  std::vector<WindowNavigation::Pending> due;
};

class WindowNavigationTest : public ::testing::Test {
 protected:
  WindowNavigationTest() { host_.nav = &nav_; }

  testsupport::VirtualClock clock_;
  StandInHost host_;
  WindowNavigation nav_{host_};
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

}  // namespace
