#include "app/service_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "core/history_store.h"
#include "core/list_files.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "favorites/favorites_store.h"
#include "privacy/privacy_log.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "theme/theme.h"
#include "window/app_hooks.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

// The stores of the core reach the services above them as the program wires them.
class ServiceHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectServiceHooks();
    Habits::testing::Reset();
    PageIndex::testing::Reset();
  }
  void TearDown() override {
    Habits::testing::Reset();
    PageIndex::testing::Reset();
  }
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
};

TEST_F(ServiceHooksTest, ClearingTheHistoryEmptiesTheHabitsThePageIndexAndTheDownloadLog) {
  Settings::Privacy().KeepHistory = true;
  Habits::Learn("https://a.example/", true);
  PageIndex::Learn("https://a.example/page", "Page");
  WriteText(Path("journal-telechargements.txt"), "log\n");
  ASSERT_EQ(Habits::Entries().size(), 1u);
  ASSERT_EQ(PageIndex::Count(), 1);

  Settings::History().Clear();
  EXPECT_TRUE(Habits::Entries().empty());
  EXPECT_EQ(PageIndex::Count(), 0);
  // Written at once, not after the usual delay.
  EXPECT_EQ(ReadText(Path("habitudes.txt")), "");
  EXPECT_TRUE(fs::exists(Path("habitudes.txt")));
  EXPECT_EQ(ReadText(Path("pages.txt")), "");
  EXPECT_TRUE(fs::exists(Path("pages.txt")));
  EXPECT_FALSE(fs::exists(Path("journal-telechargements.txt")));
}

// The tracker log names the sites where blocks were counted: it goes with the
// history, and a save of its rows still on its way brings none of them back.
TEST_F(ServiceHooksTest, ClearingTheHistoryEmptiesTheTrackerLog) {
  PrivacyLog::testing::Reset();
  PrivacyLog::Record("https://tracked.example/page");
  PrivacyLog::Record("https://later.example/");  // within 15 s of the first write: saved later
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  ASSERT_NE(ReadText(Path("privacy-log.txt")).find("tracked.example"), std::string::npos);
  WriteText(Path(".privacy-log.txt.Ab12Cd"), "20000\ttracked.example\t1\n");

  Settings::History().Clear();
  clock_.Advance(20000);
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_TRUE(PrivacyLog::Rows().empty());
  EXPECT_EQ(PrivacyLog::WeekFor(""), 0);
  EXPECT_EQ(ReadText(Path("privacy-log.txt")), "");
  EXPECT_FALSE(fs::exists(Path(".privacy-log.txt.Ab12Cd")));
  PrivacyLog::testing::Reset();
}

TEST_F(ServiceHooksTest, LoadingTheSettingsReadsTheFavoritesAndSetsTheLookAtOnce) {
  WriteText(Path("favoris.txt"), "Exemple\thttps://ex.example/\t\n");
  WriteText(Path("reglages.txt"), "theme\tdark\n");
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_EQ(testsupport::Favs().URLs(), List{"https://ex.example/"});
  EXPECT_TRUE(Theme::DarkInForce());
  EXPECT_EQ(Theme::FadeMix(), 1.0);  // no fade at start
}

TEST_F(ServiceHooksTest, TheApplicationObjectAnswersTheWindowsWhileItLives) {
  {
    App app(testsupport::TestProfile());
    EXPECT_EQ(AppHooks::Current(), static_cast<AppHooks*>(&app));
  }
  EXPECT_EQ(AppHooks::Current(), nullptr);
}

}  // namespace
