// The start page made ahead, as rules on the virtual clock: when it is made,
// followed, taken or left, with a stand-in window that makes tabs without views.
#include "newtab/ready_start_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/own_page.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"

namespace {

class StandInWindow : public ReadyStartPageHost {
 public:
  const std::string page = OwnPage::FileURL("rezuvid_newtab.html");
  bool KeepsStartPageReady() override { return true; }
  void KeepSpareProcess() override {}
  std::unique_ptr<BrowserTab> MakeParkedTab() override {
    return std::make_unique<BrowserTab>(nullptr, testsupport::Notes(), platform::WebViewOptions{}, true);
  }
  std::string WriteStartPage() override {
    if (changed) ++version;
    changed = false;
    return page;
  }
  std::uint64_t StartPageVersion() override { return version; }
  void LoadParked(BrowserTab& tab, const std::string& url) override {
    tab.PageURL = url;
    ++loads;
  }
  void Unpark(BrowserTab&) override { ++unparked; }

  bool changed = false;  // the next write changes the page (a visit, a favorite added)
  std::uint64_t version = 1;
  int loads = 0, unparked = 0;
};

class ReadyStartPageTest : public ::testing::Test {
 protected:
  testsupport::VirtualClock clock_;
  StandInWindow window_;
  ReadyStartPage ready_{window_};
};

TEST_F(ReadyStartPageTest, ANewTabTakesTheReadyPageAsItIsAndTheNextOneFollowsAVisit) {
  ready_.PrepareLater();
  clock_.Advance(999);
  EXPECT_EQ(ready_.Ready(), nullptr);
  clock_.Advance(1);
  BrowserTab* made = ready_.Ready();
  ASSERT_TRUE(made);
  EXPECT_EQ(window_.loads, 1);

  // A visit changes the page: the ready one loads it again, out of sight, and stays the same tab.
  window_.changed = true;
  ready_.RefreshLater();
  clock_.Advance(1000);
  EXPECT_EQ(window_.loads, 2);
  EXPECT_EQ(ready_.Ready(), made);

  std::unique_ptr<BrowserTab> taken = ready_.Take();
  EXPECT_EQ(taken.get(), made);
  EXPECT_EQ(window_.unparked, 1);
  EXPECT_TRUE(ready_.TakenIs(made));
  EXPECT_FALSE(ready_.TakenIs(made));  // asked once
  EXPECT_EQ(ready_.Ready(), nullptr);
}

// A new tab right after a visit finds the ready page out of date and leaves it; the visit's
// pending refresh must not keep the window from making the next one.
TEST_F(ReadyStartPageTest, APageLeftWhileARefreshWaitsIsMadeAgainForTheNextNewTab) {
  ready_.PrepareLater();
  clock_.Advance(1000);
  ASSERT_TRUE(ready_.Ready());
  ready_.RefreshLater();
  clock_.Advance(300);
  window_.changed = true;
  EXPECT_EQ(ready_.Take(), nullptr);
  EXPECT_EQ(window_.unparked, 0);
  ready_.PrepareLater();  // the new tab shows the start page in a view of its own
  clock_.Advance(1000);
  ASSERT_TRUE(ready_.Ready());
  EXPECT_EQ(ready_.Ready()->PageURL, window_.page);
  std::unique_ptr<BrowserTab> taken = ready_.Take();
  EXPECT_TRUE(taken);
}

}  // namespace
