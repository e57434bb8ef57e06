#include "sync/sync_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/settings_sync.h"
#include "platform/loop.h"
#include "support/french_test.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/sync_opening.h"

namespace {

namespace fs = std::filesystem;

class SyncCycleTest : public testsupport::FrenchTest {
 protected:
  // The timed runs work off the interface thread: their status comes with their end.
  static void Settle() {
    ASSERT_TRUE(platform::RunLoopUntil([] { return !FavSync::Cycle().Busy() && !HistSync::Cycle().Busy(); }, testsupport::kWaitMs));
  }
  testsupport::VirtualClock clock_;
};

constexpr const char* kNoFolder =
    "Le dossier cloud est introuvable. Créez ~/Cloud (ou désignez-en un autre par DORV_CLOUD_DIR) et faites-le synchroniser par votre outil de synchronisation.";

// The first runs come 4 s (favorites) and 7 s (history) after opening, then every 60 s.
TEST_F(SyncCycleTest, FirstRunsAfterOpeningThenEveryMinute) {
  Settings::SyncChoices().SyncFavs = true;
  Settings::SyncChoices().SyncHist = true;
  Sync::StartAtOpening();
  clock_.Advance(3999);
  EXPECT_EQ(FavSync::Cycle().LastStatus(), "");
  clock_.Advance(1);
  EXPECT_TRUE(FavSync::Cycle().Busy());  // the run left the interface thread at once
  Settle();
  EXPECT_EQ(FavSync::Cycle().LastStatus(), kNoFolder);
  clock_.Advance(2999);
  EXPECT_EQ(HistSync::Cycle().LastStatus(), "");
  clock_.Advance(1);
  Settle();
  EXPECT_EQ(HistSync::Cycle().LastStatus(), kNoFolder);

  fs::create_directories(home_.Home() / "Cloud");  // DORV_CLOUD_DIR of the test's home
  clock_.Advance(4000 + 60000 - 7000 - 1);
  EXPECT_EQ(FavSync::Cycle().LastStatus(), kNoFolder);
  clock_.Advance(1);
  Settle();
  EXPECT_EQ(FavSync::Cycle().LastStatus(), "Favoris envoyés vers le dossier cloud (0).");
  clock_.Advance(2999);
  EXPECT_EQ(HistSync::Cycle().LastStatus(), kNoFolder);
  clock_.Advance(1);
  Settle();
  EXPECT_EQ(HistSync::Cycle().LastStatus(), "Historique envoyé vers le dossier cloud (0).");
}

// A burst of saves gives one run, timed from its first save.
TEST_F(SyncCycleTest, OneDeferredRunPerBurst) {
  struct {
    const char* name;
    bool* on;
    Sync::Cycle& (*cycle)();
    int delay;
    const char* ran;
  } syncs[] = {
      {"favorites", &Settings::SyncChoices().SyncFavs, FavSync::Cycle, 1500,
       "Favoris envoyés vers le dossier cloud (0)."},
      {"history", &Settings::SyncChoices().SyncHist, HistSync::Cycle, 8000,
       "Historique envoyé vers le dossier cloud (0)."},
  };
  fs::create_directories(home_.Home() / "Cloud");
  for (auto& s : syncs) {
    SCOPED_TRACE(s.name);
    // Off: a change schedules nothing.
    *s.on = false;
    s.cycle().Changed();
    EXPECT_FALSE(s.cycle().Pending());
    *s.on = true;
    s.cycle().Changed();
    clock_.Advance(s.delay / 2);
    s.cycle().Changed();
    s.cycle().Changed();
    clock_.Advance(s.delay - s.delay / 2 - 1);
    EXPECT_TRUE(s.cycle().Pending());
    EXPECT_EQ(s.cycle().LastStatus(), "");
    clock_.Advance(1);
    EXPECT_FALSE(s.cycle().Pending());
    Settle();
    EXPECT_EQ(s.cycle().LastStatus(), s.ran);
    // Switched off while a run waits: the timer fires and runs nothing.
    fs::remove_all(home_.Home() / "Cloud" / "Dorv Web");
    s.cycle().Changed();
    *s.on = false;
    clock_.Advance(s.delay);
    EXPECT_FALSE(s.cycle().Pending());
    EXPECT_FALSE(fs::exists(home_.Home() / "Cloud" / "Dorv Web"));
    EXPECT_EQ(s.cycle().LastStatus(), s.ran);
  }
}

TEST_F(SyncCycleTest, OneRunAtATimeAndFailuresStopThere) {
  bool on = true;
  int runs = 0;
  std::string inner;
  bool fail = false;
  Sync::Cycle* self = nullptr;
  Sync::Cycle cycle({.switched_on = [&] { return on; },
                     .delay_ms = 1500,
                     .failure = "La synchronisation a échoué.",
                     .body = [&](bool) -> std::string {
                       ++runs;
                       inner = self->Run();  // a run asked for during a run
                       self->Changed();      // as a save made by the run does
                       if (fail) throw std::runtime_error("broken");
                       return "fait";
                     }});
  self = &cycle;
  EXPECT_EQ(cycle.Run(), "fait");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(inner, "");
  EXPECT_FALSE(cycle.Pending());
  EXPECT_EQ(cycle.LastStatus(), "fait");

  fail = true;
  EXPECT_EQ(cycle.Run(), "La synchronisation a échoué.");
  EXPECT_FALSE(cycle.Busy());
  EXPECT_EQ(cycle.LastStatus(), "La synchronisation a échoué.");
  EXPECT_EQ(cycle.StatusLine("Mode : dossier cloud."), "La synchronisation a échoué. Mode : dossier cloud.");

  // The periodic chain keeps going after a failure and while switched off.
  fail = false;
  runs = 0;
  cycle.Start();
  EXPECT_EQ(runs, 1);
  on = false;
  clock_.Advance(60000 * 3);
  EXPECT_EQ(runs, 1);
  on = true;
  clock_.Advance(60000);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(cycle.LastStatus(), "fait");
}

}  // namespace
