#include "sync/set_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/service_hooks.h"
#include "core/setting_values.h"
#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "core/settings_sync.h"
#include "core/site_lists.h"
#include "core/synced_values.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "sync/cloud_files.h"
#include "sync/sync_machines.h"
#include "sync/sync_opening.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

constexpr std::int64_t kNow = 1700000000;

class SetSyncTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    SetSync::SetThemeRefresh([this] { ++theme_refreshed_; });
    Settings::SyncChoices().SyncPrefs = true;
    for (const std::string& key : SetSync::Keys()) a_values_[key] = b_values_[key] = Settings::SyncedValue(key);
    a_changes_ = b_changes_ = Settings::Current().Changes;
  }
  void TearDown() override {
    ConnectServiceHooks();  // the program's own, which the test replaced
    SyncMachinesTest::TearDown();
  }
  // Each machine keeps its own 21 settings.
  void Switch(testsupport::SyncMachine& m) {
    std::map<std::string, std::string>& mine = current_ == &a_ ? a_values_ : b_values_;
    for (const std::string& key : SetSync::Keys()) mine[key] = Settings::SyncedValue(key);
    (current_ == &a_ ? a_changes_ : b_changes_) = Settings::Current().Changes;
    Use(m);
    // Not a change of this machine's settings: no run follows.
    Settings::SyncChoices().SyncPrefs = false;
    for (const auto& [key, value] : current_ == &a_ ? a_values_ : b_values_) Settings::ApplySyncedValue(key, value);
    Settings::SyncChoices().SyncPrefs = true;
    Settings::Current().Changes = current_ == &a_ ? a_changes_ : b_changes_;
  }
  // Both machines agreed on engine, at kNow, from an empty cloud folder; A in use.
  void AgreeOnEngine(const std::string& engine) {
    fs::remove_all(Cloud());
    for (testsupport::SyncMachine* m : {&b_, &a_}) {
      Switch(*m);
      fs::remove(BaseFile());
      Settings::Browsing().EngineName = engine;
      Settings::Save();
    }
    clock_.SetWall(static_cast<double>(kNow));
    SetSync::Cycle().Run();
    Switch(b_);
    SetSync::Cycle().Run();
    Switch(a_);
  }
  // The engine chosen as the user does, at that time.
  void Choose(const std::string& engine, std::int64_t at) {
    clock_.SetWall(static_cast<double>(at));
    Settings::Browsing().EngineName = engine;
    Settings::Save();
  }
  fs::path CloudFile() const { return Cloud() / "reglages.txt"; }
  static fs::path BaseFile() { return Settings::DataFolder() / "reglages-sync.txt"; }
  // The line of a record for key.
  static std::string LineOf(const std::string& record, const std::string& key) {
    for (const std::string& line : Text::Split(record, '\n'))
      if (line.rfind(key + "\t", 0) == 0) return line;
    return "";
  }
  static std::string Line(const std::string& key, std::int64_t stamp, const std::string& value) {
    return key + "\t" + std::to_string(stamp) + "\t" + platform::crypto::Base64Encode(value);
  }

  testsupport::VirtualClock clock_{static_cast<double>(kNow) + 0.75};
  std::map<std::string, std::string> a_values_, b_values_;
  decltype(Settings::Values::Changes) a_changes_, b_changes_;
  int theme_refreshed_ = 0;
};

TEST_F(SetSyncTest, FirstRunThenASecondMachineReceivesItsDifferences) {
  Settings::Look().ThemeMode = "dark";
  Settings::Browsing().HomeURL = "https://home.test/";
  Settings::Look().ShowFavBar = true;
  Settings::Browsing().DefaultZoom = 1.25;
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  const std::string record = ReadText(CloudFile());
  const std::string rows(Sync::Unsealed(record));
  ASSERT_EQ(rows.back(), '\n');
  EXPECT_EQ(record.substr(rows.size()), "#end\t" + std::to_string(SetSync::Keys().size() + 1) + "\t0\n");
  const std::vector<std::string> lines = Text::Split(rows.substr(0, rows.size() - 1), '\n');
  ASSERT_EQ(lines.size(), SetSync::Keys().size() + 1);  // the header, then every exchanged key
  EXPECT_EQ(lines[0], "#RezuVid reglages v1");
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Text::Split(lines[i], '\t')[1], "1") << lines[i];
  EXPECT_EQ(LineOf(record, "theme"), Line("theme", 1, "dark"));
  EXPECT_EQ(ReadText(BaseFile()), record);

  Switch(b_);
  Settings::Look().ThemeMode = "auto";
  Settings::Browsing().HomeURL = "";
  Settings::Look().ShowFavBar = false;
  Settings::Browsing().DefaultZoom = 1;
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (4).");
  EXPECT_EQ(Settings::Look().ThemeMode, "dark");
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://home.test/");
  EXPECT_TRUE(Settings::Look().ShowFavBar);
  EXPECT_EQ(Settings::Browsing().DefaultZoom, 1.25);
  EXPECT_EQ(theme_refreshed_, 1);
  EXPECT_EQ(ReadText(CloudFile()), record);
  EXPECT_EQ(ReadText(BaseFile()), record);
  // Saved once, and the saves of the run schedule no run of their own.
  EXPECT_NE(ReadText(Settings::DataFolder() / "reglages.txt"), "");
  EXPECT_FALSE(SetSync::Cycle().Pending());

  // A later change on B goes out with B's stamp and reaches A.
  clock_.SetWall(static_cast<double>(kNow) + 100);
  Settings::Browsing().EngineName = "Ecosia";
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  EXPECT_EQ(LineOf(ReadText(CloudFile()), "engine"), Line("engine", kNow + 100, "Ecosia"));
  Switch(a_);
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (1).");
  EXPECT_EQ(Settings::Browsing().EngineName, "Ecosia");
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
}

// A shared copy with CR LF, comments, short lines, odd stamps or values,
// duplicates and unknown keys: read leniently, written back canonical.
TEST_F(SetSyncTest, OddSharedRecordIsReadAndWrittenBackCanonical) {
  Settings::Look().ThemeMode = "light";
  SetSync::Cycle().Run();
  std::string odd = "# another header\r\n";
  for (const std::string& line : Text::Split(ReadText(CloudFile()), '\n'))
    if (!line.empty() && line.rfind("#", 0) != 0) odd += line + "\r\n";
  odd += "short\t1\r\n\t1\teA==\r\nzzz\t9\teA==\r\ntheme\t5\tZGFyaw==\r\ntheme\t2\tbGlnaHQ=\r\nzoom\tnope\tMw==\r\n";
  odd += "#end\t" + std::to_string(std::count(odd.begin(), odd.end(), '\n')) + "\t0\r\n";
  WriteText(CloudFile(), odd);
  // All that counts equals the merged record: the cloud file stays as it is, the base is rewritten.
  fs::remove(BaseFile());
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  EXPECT_EQ(ReadText(CloudFile()), odd);
  EXPECT_EQ(LineOf(ReadText(BaseFile()), "theme"), Line("theme", 2, "light"));

  // A change here writes the canonical record, without the unknown key.
  Settings::Look().ThemeMode = "dark";
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  const std::string written = ReadText(CloudFile());
  EXPECT_EQ(written.find("zzz"), std::string::npos);
  EXPECT_EQ(written.find('\r'), std::string::npos);
  EXPECT_EQ(LineOf(written, "theme"), Line("theme", kNow, "dark"));
  EXPECT_EQ(LineOf(written, "zoom"), Line("zoom", 1, "1"));
}

TEST_F(SetSyncTest, ReceivedSiteZoomsAreChecked) {
  SetSync::Cycle().Run();
  WriteText(CloudFile(), std::string("#RezuVid reglages v1\n") + Line("sitezoom", 50, "host-a=1.25;=2;host-b=9;host-c") +
                             "\n#end\t2\t0\n");
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (1).");
  EXPECT_EQ(Settings::Sites().ZoomHosts, (std::vector<std::string>{"host-a"}));
  EXPECT_EQ(Settings::Sites().ZoomValues, (std::vector<double>{1.25}));
  Settings::FlushDataFileWrites();
  EXPECT_EQ(ReadText(Settings::DataFolder() / "zoom-sites.txt"), "host-a\t1.25\n");
  EXPECT_FALSE(SetSync::Cycle().Pending());
  EXPECT_EQ(theme_refreshed_, 0);
}

// A received home page that is a script address is not taken; it still counts,
// and the next run sends this machine's value back.
TEST_F(SetSyncTest, ScriptHomePageIsNotTaken) {
  Settings::Browsing().HomeURL = "https://home.test/";
  SetSync::Cycle().Run();
  WriteText(CloudFile(), std::string("#RezuVid reglages v1\n") + Line("home", 50, "javascript:alert(1)") + "\n#end\t2\t0\n");
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (1).");
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://home.test/");
  clock_.SetWall(static_cast<double>(kNow) + 10);
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  // With the time it was set here, saved with the run that refused the other.
  EXPECT_EQ(LineOf(ReadText(CloudFile()), "home"), Line("home", kNow, "https://home.test/"));
}

// A change of letter case alone gets no new stamp, and two machines that
// differ in case alone do not write over each other.
TEST_F(SetSyncTest, CaseAloneTravelsNot) {
  Settings::Browsing().HomeURL = "https://home.test/a";
  SetSync::Cycle().Run();
  Switch(b_);
  SetSync::Cycle().Run();
  Settings::Browsing().HomeURL = "https://HOME.test/a";
  const std::string record = ReadText(CloudFile());
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  Switch(a_);
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages à jour.");
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://home.test/a");
  EXPECT_EQ(ReadText(CloudFile()), record);
}

// A shared record that is there but cannot be read stands for the other
// machines' newer values: nothing is applied or written anywhere.
TEST_F(SetSyncTest, UnreadableSharedRecordLeavesEverythingAlone) {
  SetSync::Cycle().Run();
  fs::remove(CloudFile());
  fs::create_directories(CloudFile() / "inside");
  Settings::Look().ThemeMode = "dark";
  const std::vector<std::string> files = Snapshot();
  EXPECT_EQ(SetSync::Cycle().Run(),
            "Le fichier « reglages.txt » du dossier cloud ne peut pas être lu : rien n'a été modifié.");
  fs::remove(Settings::DataFolder() / "journal-erreurs.txt");  // what it says is checked with the history
  EXPECT_EQ(Snapshot(), files);
  EXPECT_EQ(Settings::Look().ThemeMode, "dark");
}

TEST_F(SetSyncTest, ConflictCopyGivesItsNewerValues) {
  SetSync::Cycle().Run();
  const fs::path copy = Cloud() / "reglages (conflicted copy 2026-12-18 101010).txt";
  WriteText(copy, std::string("#RezuVid reglages v1\n") + Line("theme", 70, "dark") + "\n" + Line("home", 0, "x:") + "\n");
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (1).");
  EXPECT_EQ(Settings::Look().ThemeMode, "dark");
  EXPECT_EQ(LineOf(ReadText(CloudFile()), "theme"), Line("theme", 70, "dark"));
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(SetSyncTest, PlaceholderStatusLineAndForget) {
  EXPECT_EQ(SetSync::Info(), "Via le dossier cloud.");
  WriteText(Cloud() / ".reglages.txt.icloud", "");
  EXPECT_EQ(SetSync::Cycle().Run(), "Les réglages sont en cours de téléchargement depuis le dossier cloud. Réessayez dans un instant.");
  EXPECT_FALSE(fs::exists(CloudFile()));
  EXPECT_FALSE(fs::exists(BaseFile()));
  fs::remove(Cloud() / ".reglages.txt.icloud");
  SetSync::Cycle().Run();
  EXPECT_EQ(SetSync::Info(), "Réglages à jour. Via le dossier cloud.");
  Settings::SyncChoices().SyncPrefs = false;
  EXPECT_EQ(SetSync::Info(), "Désactivée.");
  Settings::SyncChoices().SyncPrefs = true;

  // After Forget every key the shared copy holds wins, a change made meanwhile too.
  SetSync::Cycle().Forget();
  EXPECT_FALSE(fs::exists(BaseFile()));
  EXPECT_EQ(SetSync::Info(), "Via le dossier cloud.");
  Settings::Look().ThemeMode = "light";
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (1).");
  EXPECT_EQ(Settings::Look().ThemeMode, "auto");
}

// The first run 2.5 s after opening, then every 60 s; a burst of saves gives
// one run, 3 s after its first save.
TEST_F(SetSyncTest, RunsOnTheCycle) {
  Sync::StartAtOpening();
  clock_.Advance(2499);
  EXPECT_EQ(SetSync::Cycle().LastStatus(), "");
  clock_.Advance(1);
  EXPECT_EQ(SetSync::Cycle().LastStatus(), "Réglages à jour.");
  fs::remove(CloudFile());

  Settings::Look().ThemeMode = "dark";
  Settings::Save();
  clock_.Advance(2000);
  Settings::Save();
  clock_.Advance(999);
  EXPECT_TRUE(SetSync::Cycle().Pending());
  EXPECT_FALSE(fs::exists(CloudFile()));
  clock_.Advance(1);
  EXPECT_FALSE(SetSync::Cycle().Pending());
  EXPECT_TRUE(fs::exists(CloudFile()));

  fs::remove(CloudFile());
  clock_.Advance(60000 - 3000 - 1);
  EXPECT_FALSE(fs::exists(CloudFile()));
  clock_.Advance(1);
  EXPECT_TRUE(fs::exists(CloudFile()));
}

// B's clock runs an hour ahead: the home page chosen there 35 s before A's
// choice gives way to A's on both, also once B's clock is put right.
TEST_F(SetSyncTest, AClockAheadBeatsNoLaterChoice) {
  SetSync::Cycle().Run();
  Switch(b_);
  SetSync::Cycle().Run();

  clock_.SetWall(kNow + 3600);
  Settings::Browsing().HomeURL = "https://from-b.test/";
  SetSync::Cycle().Run();
  Switch(a_);
  clock_.SetWall(kNow + 35);
  Settings::Browsing().HomeURL = "https://from-a.test/";
  SetSync::Cycle().Run();
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://from-a.test/");
  Switch(b_);
  clock_.SetWall(kNow + 3640);
  SetSync::Cycle().Run();
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://from-a.test/");
  clock_.SetWall(kNow + 60);  // put right
  SetSync::Cycle().Run();
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://from-a.test/");
  Switch(a_);
  SetSync::Cycle().Run();
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://from-a.test/");
}

// B, its clock an hour ahead, chooses an engine, and A another 35 s later,
// each run writing the cloud file before the other's came; the sync tool
// keeps one and sets the other aside, B's carrying B's clock in its time.
// A's choice, the later, stays on both, whichever file was kept.
TEST_F(SetSyncTest, ALaterChoiceBeatsOneMadeUnderAClockAhead) {
  const fs::path copy = Cloud() / "reglages.sync-conflict-20261218-101010-ABCDEFG.txt";
  for (const bool a_set_aside : {true, false}) {
    SCOPED_TRACE(a_set_aside ? "A's file set aside" : "B's file set aside");
    AgreeOnEngine("Qwant");
    const std::string agreed = ReadText(CloudFile());
    Switch(b_);
    Choose("From B", kNow + 3600);
    clock_.SetWall(static_cast<double>(kNow) + 3603);
    SetSync::Cycle().Run();
    const std::string b_wrote = ReadText(CloudFile());
    WriteText(CloudFile(), agreed);
    Switch(a_);
    Choose("From A", kNow + 35);
    clock_.SetWall(static_cast<double>(kNow) + 38);
    SetSync::Cycle().Run();
    const std::string a_wrote = ReadText(CloudFile());
    WriteText(CloudFile(), a_set_aside ? b_wrote : a_wrote);
    WriteText(copy, a_set_aside ? a_wrote : b_wrote);
    fs::last_write_time(a_set_aside ? CloudFile() : copy, fs::file_time_type::clock::now() + std::chrono::hours(1));

    int run = 0;
    for (testsupport::SyncMachine* m : {&a_, &b_, &a_}) {
      Switch(*m);
      clock_.SetWall(static_cast<double>(kNow) + 60 + 10 * run++ + (m == &b_ ? 3600 : 0));
      SetSync::Cycle().Run();
      EXPECT_EQ(Settings::Browsing().EngineName, "From A") << (m == &a_ ? "on A" : "on B");
    }
    EXPECT_FALSE(fs::exists(copy));
  }
}

// A chooses an engine with its settings sync off, B another before or after
// it with its sync on; A switches its sync on a while later. The later choice
// stays on both: A's counts as made when A made it, not at the run.
TEST_F(SetSyncTest, AChoiceMadeWithTheSyncOffKeepsItsTime) {
  const struct {
    const char* name;
    std::int64_t b_at;
    const char* kept;
  } cases[] = {
      {"B's choice older", kNow + 5, "From A"},
      {"B's choice newer", kNow + 30, "From B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AgreeOnEngine("Qwant");
    Settings::SyncChoices().SyncPrefs = false;
    Choose("From A", kNow + 10);
    Switch(b_);
    Choose("From B", c.b_at);
    SetSync::Cycle().Run();
    Switch(a_);
    clock_.SetWall(static_cast<double>(kNow) + 100);
    Settings::SyncChoices().SyncPrefs = true;
    SetSync::Cycle().Run();
    EXPECT_EQ(Settings::Browsing().EngineName, c.kept) << "on A";
    Switch(b_);
    clock_.SetWall(static_cast<double>(kNow) + 110);
    SetSync::Cycle().Run();
    EXPECT_EQ(Settings::Browsing().EngineName, c.kept) << "on B";
  }
}

}  // namespace
