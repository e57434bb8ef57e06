// When a window makes its preferences ahead, as rules on the virtual clock,
// with a stand-in window that never has a start page's process to give.
#include "prefs/prefs_ahead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/profile_stores.h"
#include "support/virtual_clock.h"

namespace {

class StandInWindow : public PrefsAheadHost {
 public:
  bool KeepsPageReady() override { return true; }
  bool ShownPageLoading() override { return loading; }
  std::int64_t ProgramCpuMs() override {
    const std::int64_t now = platform::MonotonicMicros();
    if (ran_to_us >= 0) cpu_us += (now - ran_to_us) * busy_percent / 100;
    ran_to_us = now;
    return cpu_us / 1000;
  }
  // Asked as they are made: when.
  const platform::WebView* Share() override {
    asked_at.push_back(platform::MonotonicMicros() / 1000);
    return nullptr;
  }
  bool ShareComing() override { return false; }
  std::string CurrentPageURL() override { return ""; }
  FavoritesStore& Favorites() override { return testsupport::Favs(); }
  // Never reached: no process is given to make them in.
  platform::Window& ParkIn() override { std::abort(); }
  int ParkX() override { return 0; }

  bool loading = true;
  int busy_percent = 0;
  std::vector<std::int64_t> asked_at;

 private:
  std::int64_t cpu_us = 0, ran_to_us = -1;
};

// The start page made ahead has waited for calm already: once it and the window's page have come,
// the preferences beside it wait a second at most for calm, as the window's other pages do, and
// sooner when the program rests.
TEST(PrefsAheadTest, AfterTheStartPageTheyWaitASecondAtMostForCalm) {
  const struct {
    const char* name;
    int loaded_at;     // the window's page and its start page made ahead
    int busy_percent;  // once loaded
    int made_at;
  } cases[] = {
      {"never at rest", 0, 60, 1000},
      {"never at rest, the start page loaded at 2 s", 2000, 60, 3000},
      {"at rest", 2000, 0, 2300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::VirtualClock clock;
    const std::int64_t begun = platform::MonotonicMicros() / 1000;
    StandInWindow window;
    window.busy_percent = 90;
    PrefsAhead ahead(window);
    ahead.PrepareOnceCalm();
    clock.Advance(c.loaded_at);
    window.loading = false;
    window.busy_percent = c.busy_percent;
    clock.Advance(c.made_at - c.loaded_at - 1);
    EXPECT_TRUE(window.asked_at.empty());
    clock.Advance(1);
    ASSERT_EQ(window.asked_at.size(), 1u);
    EXPECT_EQ(window.asked_at[0] - begun, c.made_at);
    ahead.Drop();
  }
}

}  // namespace
