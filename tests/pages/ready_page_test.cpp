// A page made ahead, as rules on the virtual clock: when it is made, followed,
// taken or left, with a stand-in window that makes tabs without views.
#include "pages/ready_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/own_page.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"

namespace {

class StandInWindow : public ReadyPageHost {
 public:
  const std::string page = OwnPage::FileURL("rezuvid_newtab.html");
  bool KeepsPageReady() override { return true; }
  std::unique_ptr<BrowserTab> MakeParkedTab() override {
    return std::make_unique<BrowserTab>(nullptr, testsupport::Notes(), platform::WebViewOptions{}, true);
  }
  std::string WritePage(const std::string&) override {
    if (changed) ++version;
    changed = false;
    return fails ? "" : page;
  }
  std::uint64_t PageVersion(const std::string&) override { return version; }
  std::string PageTitle() override { return "Titre"; }
  void LoadParked(BrowserTab& tab, const std::string& url) override {
    tab.State().ShowAddress(url);
    tab.State().Retitle("Titre de la page");
    if (loads_slowly) tab.State().BeginLoad(0);
    ++loads;
  }
  void Unpark(BrowserTab&) override { ++unparked; }
  void Dropped(const std::string& url) override { dropped.push_back(url); }
  void KeepSpareProcess() override { ++spares; }
  void BeginSpareProcess(std::function<void()> up) override {
    ++begun;
    begun_at_ms = platform::MonotonicMicros() / 1000;
    spare_up = std::move(up);
  }
  bool MadeOncePageDrawn() override { return made_once_drawn; }
  bool ShownPageLoading() override { return loading; }
  bool ShownPageDrawn() override { return drawn; }
  int CalmAtMostMs() override { return calm_at_most_ms; }
  std::int64_t ProgramCpuMs() override {
    Run(busy_percent);
    return cpu_us / 1000;
  }
  // From now on the window's page loads (or not) and the program keeps that share of one core busy.
  void Set(bool page_loading, int percent) {
    Run(busy_percent);
    loading = page_loading;
    busy_percent = percent;
  }

  bool changed = false;  // the next write changes the page (a visit, a favorite added)
  bool fails = false;    // the next writes fail
  std::uint64_t version = 1;
  int loads = 0, unparked = 0, spares = 0, begun = 0;
  std::int64_t begun_at_ms = -1;
  std::function<void()> spare_up;  // its process has started
  bool loads_slowly = false;  // each load of the page stays on its way
  std::vector<std::string> dropped;
  bool loading = false;
  bool drawn = true;             // the window's page has had its first pixels on the screen
  bool made_once_drawn = false;  // as the start page is
  int busy_percent = 0;
  int calm_at_most_ms = CalmWait::kAtMostMs;

 private:
  void Run(int percent) {
    const std::int64_t now = platform::MonotonicMicros();
    if (ran_to_us >= 0) cpu_us += (now - ran_to_us) * percent / 100;
    ran_to_us = now;
  }
  std::int64_t cpu_us = 0, ran_to_us = -1;
};

class ReadyPageTest : public ::testing::Test {
 protected:
  testsupport::VirtualClock clock_;
  StandInWindow window_;
  ReadyPage ready_{window_};
};

TEST_F(ReadyPageTest, ATabTakesTheReadyPageAsItIsAndTheNextOneFollowsAChange) {
  ready_.PrepareLater();
  clock_.Advance(999);
  EXPECT_EQ(ready_.Ready(), nullptr);
  clock_.Advance(1);
  BrowserTab* made = ready_.Ready();
  ASSERT_TRUE(made);
  EXPECT_EQ(window_.loads, 1);

  // A change of what the page shows: the ready one loads it again, out of sight, and stays the same tab.
  window_.changed = true;
  ready_.RefreshLater();
  clock_.Advance(1000);
  EXPECT_EQ(window_.loads, 2);
  EXPECT_EQ(ready_.Ready(), made);
  // Nothing changed since: no load.
  ready_.RefreshLater();
  clock_.Advance(1000);
  EXPECT_EQ(window_.loads, 2);

  std::unique_ptr<BrowserTab> taken = ready_.Take();
  EXPECT_EQ(taken.get(), made);
  EXPECT_EQ(taken->State().PageTitle(), "Titre");  // the tab's title at once, whatever the page named itself
  EXPECT_EQ(window_.unparked, 1);
  EXPECT_TRUE(ready_.TakenIs(made));
  EXPECT_FALSE(ready_.TakenIs(made));  // asked once
  EXPECT_EQ(ready_.Ready(), nullptr);
  EXPECT_TRUE(window_.dropped.empty());
}

// A new tab right after a visit finds the ready page out of date and leaves it; the visit's
// pending refresh must not keep the window from making the next one.
TEST_F(ReadyPageTest, APageLeftWhileARefreshWaitsIsMadeAgainForTheNextNewTab) {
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
  EXPECT_EQ(ready_.Ready()->State().PageURL(), window_.page);
  std::unique_ptr<BrowserTab> taken = ready_.Take();
  EXPECT_TRUE(taken);
}

// A window opened with an address makes its start page once that page has loaded and the program
// has been all but idle for two looks of 100 ms in a row after it (on a first start its compositor
// is still busy drawing the page well after the load); a page that never rests holds it back 5 s at most
// once loaded.
TEST_F(ReadyPageTest, TheStartPageOfAWindowOpenedWithAnAddressIsMadeOnceItsPageHasLoadedAndTheProgramIsCalm) {
  struct Phase {
    int ms;
    bool loading;
    int busy_percent;
  };
  struct Case {
    const char* name;
    std::vector<Phase> phases;  // then idle, loaded
    int made_at;
  };
  const std::vector<Case> cases = {
      {"loaded at 600 ms, idle after", {{600, true, 90}}, 900},
      {"loaded at 300 ms, its first frame drawn until 1,200 ms", {{300, true, 90}, {900, false, 100}}, 1400},
      {"idle while still loading", {{700, true, 0}}, 1000},
      {"a little busy after the load", {{200, true, 90}, {2000, false, 10}}, 500},
      {"never at rest once loaded", {{300, true, 90}, {10000, false, 60}}, 5300},
      {"loading for 8 s", {{8000, true, 90}}, 8300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInWindow window;
    ReadyPage ready(window);
    window.Set(true, 90);
    ready.PrepareOnceCalm();
    ready.PrepareOnceCalm();  // asked again as the page settles: the same wait goes on
    int at = 0;
    for (const Phase& phase : c.phases) {
      const int ms = std::min(phase.ms, c.made_at - 1 - at);
      window.Set(phase.loading, phase.busy_percent);
      clock_.Advance(ms);
      at += ms;
    }
    window.Set(false, 0);
    clock_.Advance(c.made_at - 1 - at);
    EXPECT_EQ(ready.Ready(), nullptr);
    EXPECT_EQ(window.spares, 0);  // nor a spare process before it
    clock_.Advance(1);
    ASSERT_TRUE(ready.Ready());
    EXPECT_EQ(window.loads, 1);
    EXPECT_EQ(window.spares, 1);
    EXPECT_TRUE(ready.Take());
  }
  // A new tab meanwhile shows the page in a view of its own: the next one comes a second on, as
  // after any new tab.
  StandInWindow window;
  ReadyPage ready(window);
  window.Set(true, 90);
  ready.PrepareOnceCalm();
  clock_.Advance(300);
  ready.PrepareLater();
  clock_.Advance(999);
  EXPECT_EQ(ready.Ready(), nullptr);
  clock_.Advance(1);
  EXPECT_TRUE(ready.Ready());
  clock_.Advance(10000);
  EXPECT_EQ(window.loads, 1);
}

// The start page of a window opened with an address, whose first layout in a fresh process takes a
// while: its process begins as the window's page has loaded, and it is made there once that process
// has started and that page has drawn, busy as the program still is then; never before that page's
// first pixels are up, and at the latest a few seconds after its load when they never come.
TEST_F(ReadyPageTest, TheStartPageIsMadeAsSoonAsItsProcessHasStartedAndTheWindowsPageHasDrawn) {
  const struct {
    const char* name;
    int drawn_at;  // -1: never; the page loaded at 650 ms, its process started 200 ms after being begun
    int made_at;
  } cases[] = {
      {"drawn before its process started", 850, 900},
      {"drawn after", 1050, 1100},
      {"never drawn", -1, 600 + CalmWait::kAtMostMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInWindow window;
    window.made_once_drawn = true;
    window.drawn = false;
    ReadyPage ready(window);
    const std::int64_t start_ms = platform::MonotonicMicros() / 1000;
    window.Set(true, 90);
    ready.PrepareOnceCalm();
    for (int t = 1; t <= c.made_at; ++t) {
      if (t == 650) window.Set(false, 90);
      if (t == c.drawn_at) window.drawn = true;
      clock_.Advance(1);
      if (window.begun && t == window.begun_at_ms - start_ms + 200) window.spare_up();
      if (t < c.made_at) {
        ASSERT_EQ(window.loads, 0) << t;
      }
    }
    ASSERT_TRUE(ready.Ready());
    EXPECT_EQ(window.loads, 1);
    EXPECT_EQ(window.spares, 1);
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.begun_at_ms - start_ms, 700);  // the first look after the load
    // Taken, its wait is over: nothing more is made for it until the window shows the page.
    EXPECT_TRUE(ready.Take());
    clock_.Advance(10000);
    EXPECT_EQ(ready.Ready(), nullptr);
    EXPECT_EQ(window.loads, 1);
  }
}

// A new tab soon after a start, the window's page loaded at 600 ms and the program busy after it:
// the tab takes the start page whether it is still to be made (its process still starting, or the
// window's page not drawn yet: made then) or made but loading a writing older than the history and
// favorites that came in since (loaded again in its view): never a view of its own.
TEST_F(ReadyPageTest, ANewTabSoonAfterAStartTakesTheStartPageOnItsWay) {
  const struct {
    const char* name;
    bool started;  // the process begun at the load
    bool drawn;    // the window's page
    bool changed;  // what the page shows changed before the key
    int loads;
  } cases[] = {
      {"its process still starting", false, true, false, 1},
      {"the same, its data in since", false, true, true, 1},
      {"the window's page not drawn yet", true, false, false, 1},
      {"made, loading an older writing", true, true, true, 2},
      {"made, loading", true, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInWindow window;
    window.made_once_drawn = true;
    window.loads_slowly = true;
    window.drawn = c.drawn;
    ReadyPage ready(window);
    window.Set(true, 90);
    ready.PrepareOnceCalm();
    clock_.Advance(600);
    EXPECT_EQ(window.begun, 0);  // never while the window's page loads
    window.Set(false, 90);
    clock_.Advance(100);
    EXPECT_EQ(window.begun, 1);
    if (c.started) window.spare_up();
    clock_.Advance(100);
    EXPECT_EQ(window.loads, c.started && c.drawn ? 1 : 0);
    window.changed = c.changed;
    std::unique_ptr<BrowserTab> taken = ready.Take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->State().PageURL(), window.page);
    EXPECT_EQ(window.loads, c.loads);
    EXPECT_EQ(window.unparked, 1);
    EXPECT_TRUE(window.dropped.empty());
    EXPECT_TRUE(ready.TakenIs(taken.get()));
    // Too late, the process's word and the page's drawing make nothing more.
    window.drawn = true;
    if (!c.started) window.spare_up();
    clock_.Advance(10000);
    EXPECT_EQ(ready.Ready(), nullptr);
    EXPECT_EQ(window.loads, c.loads);
  }
}

// A page whose host waits a shorter while for calm (one after another made ahead) comes that
// long after the shown page has loaded when the program never rests, and sooner when it does.
TEST_F(ReadyPageTest, AShorterWaitForCalmBoundsHowLongARestlessProgramHoldsThePageBack) {
  const struct {
    const char* name;
    int busy_percent;  // once loaded
    int made_at;       // after the load
  } cases[] = {
      {"never at rest", 60, 1000},
      {"at rest", 0, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInWindow window;
    window.calm_at_most_ms = 1000;
    ReadyPage ready(window);
    window.Set(true, 90);
    ready.PrepareOnceCalm();
    clock_.Advance(3000);  // loading: never calm, and not counted
    EXPECT_EQ(ready.Ready(), nullptr);
    window.Set(false, c.busy_percent);
    clock_.Advance(c.made_at - 1);
    EXPECT_EQ(ready.Ready(), nullptr);
    clock_.Advance(1);
    EXPECT_TRUE(ready.Ready());
  }
}

// Whatever makes the ready page differ from what a fresh tab would show, it is never shown:
// it goes, and its window is told so (to remove what it wrote for it).
TEST_F(ReadyPageTest, AReadyPageThatIsNotCurrentIsNeverTaken) {
  const std::vector<std::pair<const char*, std::function<void(StandInWindow&, BrowserTab&)>>> cases = {
      {"changed since", [](StandInWindow& w, BrowserTab&) { w.changed = true; }},
      {"written again in vain", [](StandInWindow& w, BrowserTab&) { w.fails = true; }},
      {"on another page", [](StandInWindow&, BrowserTab& tab) { tab.State().ShowAddress("https://example.test/"); }},
  };
  for (const auto& [name, change] : cases) {
    StandInWindow window;
    ReadyPage ready(window);
    ready.PrepareLater();
    clock_.Advance(1000);
    ASSERT_TRUE(ready.Ready()) << name;
    change(window, *ready.Ready());
    EXPECT_EQ(ready.Take(), nullptr) << name;
    EXPECT_EQ(ready.Ready(), nullptr) << name;
    EXPECT_EQ(window.unparked, 0) << name;
    EXPECT_EQ(window.dropped, std::vector<std::string>{window.page}) << name;
  }
}

// Memory running low takes back a page that was ready or on its way (its window told, to
// remove what it wrote); it comes again once the window is used, and only then.
TEST_F(ReadyPageTest, APageGivenBackWhenMemoryRunsLowComesAgainWhenTheWindowIsUsed) {
  ready_.Resume();  // nothing given back: nothing made
  clock_.Advance(1000);
  EXPECT_EQ(ready_.Ready(), nullptr);
  for (const int waited : {1000, 0}) {  // ready, then on its way
    SCOPED_TRACE(waited);
    StandInWindow window;
    ReadyPage ready(window);
    ready.PrepareLater();
    clock_.Advance(waited);
    ready.Release();
    EXPECT_EQ(ready.Ready(), nullptr);
    EXPECT_EQ(window.dropped, waited ? std::vector<std::string>{window.page} : std::vector<std::string>{});
    clock_.Advance(1000);
    EXPECT_EQ(ready.Ready(), nullptr);
    // Nor does a load of the window's that settles meanwhile, however calm the program.
    ready.PrepareOnceCalm();
    clock_.Advance(6000);
    EXPECT_EQ(ready.Ready(), nullptr);
    ready.Resume();
    clock_.Advance(1000);
    EXPECT_TRUE(ready.Ready());
  }
}

}  // namespace
