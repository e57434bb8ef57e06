/*
 * Runs whole history syncs between two simulated machines, a_ and b_, which share one cloud
 * folder, and checks the status text, the lists in memory and the files on disk. Use() picks the
 * machine that later calls act on, so a test edits one machine's history, runs a cycle, switches
 * and runs the other. Each run merges three sides: the machine's own lists, the cloud file and the
 * base file kept in that machine's data folder. What the base knows and one side lacks counts as a
 * deletion, so many tests turn on what the base holds at that moment.
 */
#include "sync/hist_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "support/history_unread.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "sync/cloud_files.h"
#include "sync/hist_merge.h"
#include "sync/sync_machines.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

constexpr double kNow = 1.8e9;
// The sync window of 90 days is 90 * 86400 = 7776000 seconds, so an entry 100 * kDay old falls
// outside it.
constexpr std::int64_t kDay = 86400;

class HistSyncTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    // Both switches must be on for these tests: with KeepHistory off, Run() stops at a message,
    // and with SyncHist off, Info() reports the sync as disabled.
    Settings::SyncChoices().SyncHist = true;
    Settings::Privacy().KeepHistory = true;
  }
  // A visit `ago` seconds before now, put at the head as the browser does.
  static void Visit(const std::string& url, double ago, const std::string& title = "") {
    // Addresses, titles and times are parallel lists where one index is one entry, so every edit
    // must touch all three. Nothing sorts here: tests call Visit from the oldest visit to the
    // newest to keep the newest first.
    Settings::History().EditURLs().insert(Settings::History().URLs().begin(), url);
    Settings::History().EditTitles().insert(Settings::History().Titles().begin(), title.empty() ? url : title);
    Settings::History().EditTimes().insert(Settings::History().Times().begin(), kNow - ago);
  }
  static List Urls() { return Settings::History().URLs(); }
  fs::path CloudFile() const { return Cloud() / "historique.txt"; }
  // Worked out again at each call, so the path follows the machine picked by Use(), while
  // CloudFile() is the same file for both.
  static fs::path BaseFile() { return Settings::DataFolder() / "historique-sync.txt"; }

  testsupport::VirtualClock clock_{kNow};
};

// A machine started with recording off has never read its history; however
// recording comes back on, neither machine loses an entry.
TEST_F(HistSyncTest, RecordingSwitchedBackOnLosesNoEntry) {
  const struct {
    const char* name;
    void (*switch_on)();
  } cases[] = {
      {"received from the settings sync", [] { Settings::ApplySyncedValue("keephist", "1"); }},
      {"only the setting", [] { Settings::Privacy().KeepHistory = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so cloud and data folders are emptied for each. The lists in
    // memory are cleared separately, as removing files does not touch them.
    fs::remove_all(Cloud());
    fs::remove_all(a_.data_home);
    fs::remove_all(b_.data_home);
    Use(a_);
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
    for (int i = 0; i < 12; ++i) Visit("https://e" + std::to_string(i) + ".test/", 5000 - i);
    // The entries have to be on disk: after the restart below, the file is the only place this
    // machine can read them from.
    ASSERT_TRUE(Settings::History().SaveFile());
    HistSync::Cycle().Run();
    Use(b_);
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
    HistSync::Cycle().Run();
    ASSERT_EQ(Urls().size(), 12u);

    // A starts again with recording off: its lists stay unread.
    Use(a_);
    testsupport::StartWithHistoryUnread(false);
    c.switch_on();
    // A's base still names the twelve entries. If the unread, empty lists went into the merge as
    // they are, they would look like a full clear and remove all twelve from the cloud.
    HistSync::Cycle().Run();
    EXPECT_EQ(Urls().size(), 12u);
    Use(b_);
    // B runs too, since a wrong clear sent by A would only show on B's next sync.
    HistSync::Cycle().Run();
    EXPECT_EQ(Urls().size(), 12u);
    Use(a_);
  }
}

TEST_F(HistSyncTest, AdditionsDeletionsAndClearsTravelBothWays) {
  Visit("https://old.test/", 100 * kDay);  // beyond 90 days: stays here only
  Visit("https://q.test/", 4000);
  // 1800000000 - 3000.75 is 1799996999.25, written to the file as 1799996999. The fraction shows
  // that times are cut to whole seconds.
  Visit("https://p.test/", 3000.75, "P");
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique envoyé vers le dossier cloud (2).");
  const std::string pushed =
      "1799996999\tP\thttps://p.test/\n1799996000\thttps://q.test/\thttps://q.test/\n#end\t2\t0\n";
  EXPECT_EQ(ReadText(CloudFile()), pushed);
  // After a push the base equals the cloud file: it records what both sides agreed on, for the
  // next run to compare with.
  EXPECT_EQ(ReadText(BaseFile()), pushed);

  Use(b_);
  Visit("https://m.test/", 3500);
  // B has no base yet, so the merge is a union; m, 3500 seconds old, lands between p (3000) and q
  // (4000).
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique synchronisé par le dossier cloud.");
  EXPECT_EQ(Urls(), (List{"https://p.test/", "https://m.test/", "https://q.test/"}));
  EXPECT_EQ(Settings::History().Times()[0], 1799996999.0);  // whole seconds

  Use(a_);
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique synchronisé par le dossier cloud.");
  EXPECT_EQ(Urls(), (List{"https://p.test/", "https://m.test/", "https://q.test/", "https://old.test/"}));
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique à jour.");

  // A deletes q; B's next run loses it too.
  Settings::History().EditURLs().erase(Settings::History().URLs().begin() + 2);
  Settings::History().EditTitles().erase(Settings::History().Titles().begin() + 2);
  Settings::History().EditTimes().erase(Settings::History().Times().begin() + 2);
  // q is in A's base and in the cloud but no longer in A's lists, so it leaves the cloud. B then
  // finds q in its own lists and base but not in the cloud, and drops it.
  HistSync::Cycle().Run();
  Use(b_);
  HistSync::Cycle().Run();
  EXPECT_EQ(Urls(), (List{"https://p.test/", "https://m.test/"}));

  // B clears its history and visits n: A keeps n and its old entry only.
  Settings::History().EditURLs().clear();
  Settings::History().EditTitles().clear();
  Settings::History().EditTimes().clear();
  // This run comes before the visit to n, so the clear reaches the cloud by itself and n is added
  // by the next run.
  HistSync::Cycle().Run();
  Visit("https://n.test/", 10);
  HistSync::Cycle().Run();
  Use(a_);
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique synchronisé par le dossier cloud.");
  EXPECT_EQ(Urls(), (List{"https://n.test/", "https://old.test/"}));
  EXPECT_EQ(ReadText(CloudFile()), ReadText(BaseFile()));
}

// Both machines wrote the cloud file at once, from the same start: B deleted
// an entry or visited a page, A visited another. Whichever file the sync
// tool set aside, and whichever machine runs first, both visits are kept and
// the deleted entry stays deleted.
TEST_F(HistSyncTest, AConflictCopyLosesNoVisitAndBringsNoDeletedEntryBack) {
  const fs::path copy = Cloud() / "historique.sync-conflict-20261218-101010-XYZ.txt";
  for (const bool b_deletes : {true, false}) {
    for (const bool a_set_aside : {true, false}) {
      for (const bool a_first : {true, false}) {
        SCOPED_TRACE(std::string(b_deletes ? "B deleted y" : "B visited q") +
                     (a_set_aside ? ", A's file set aside" : ", B's file set aside") +
                     (a_first ? ", A runs first" : ", B runs first"));
        fs::remove_all(Cloud());
        // A comes last so that it is the current machine for the visits below. The bases go
        // because x and y return with the same times each round, and an old base could make them
        // look deleted elsewhere.
        for (testsupport::SyncMachine* m : {&b_, &a_}) {
          Use(*m);
          Settings::History().Clear();
          fs::remove(BaseFile());
        }
        Visit("https://x.test/", 5000);
        Visit("https://y.test/", 4000);
        HistSync::Cycle().Run();
        Use(b_);
        HistSync::Cycle().Run();

        const std::string start = ReadText(CloudFile());
        if (b_deletes) {
          Settings::History().EditURLs().erase(Settings::History().URLs().begin());
          Settings::History().EditTitles().erase(Settings::History().Titles().begin());
          Settings::History().EditTimes().erase(Settings::History().Times().begin());
        } else {
          Visit("https://q.test/", 300);
        }
        HistSync::Cycle().Run();
        const std::string b_wrote = ReadText(CloudFile());
        // Putting the starting text back hides B's write from A, so both machines write from the
        // same start, as if at once.
        WriteText(CloudFile(), start);
        Use(a_);
        Visit("https://p.test/", 200);
        HistSync::Cycle().Run();
        const std::string a_wrote = ReadText(CloudFile());
        WriteText(CloudFile(), a_set_aside ? b_wrote : a_wrote);
        WriteText(copy, a_set_aside ? a_wrote : b_wrote);

        // With B's file set aside, y is still in the main file and missing only from the copy, yet
        // it must go.
        const List kept = b_deletes ? List{"https://p.test/", "https://x.test/"}
                                    : List{"https://p.test/", "https://q.test/", "https://y.test/", "https://x.test/"};
        bool first = true;
        // The first machine runs again at the end to show that the other's run changed nothing for
        // it.
        for (testsupport::SyncMachine* m : a_first ? std::vector{&a_, &b_, &a_} : std::vector{&b_, &a_, &b_}) {
          Use(*m);
          const std::string status = HistSync::Cycle().Run();
          if (std::exchange(first, false)) EXPECT_EQ(status, "Historique synchronisé par le dossier cloud.");
          EXPECT_EQ(Urls(), kept) << (m == &a_ ? "on A" : "on B");
        }
        EXPECT_FALSE(fs::exists(copy));
        // The cutoff of 0 keeps the 90-day window out of this check.
        EXPECT_EQ(HistSync::ParseText(ReadText(CloudFile()), 0).urls, kept);
      }
    }
  }
}

TEST_F(HistSyncTest, EntriesWhoseDatesWereLostAreNeverDeletedAndGetTheirDatesBack) {
  Visit("https://q.test/", 4000);
  Visit("https://p.test/", 3000, "P");
  HistSync::Cycle().Run();
  Use(b_);
  HistSync::Cycle().Run();
  Use(a_);
  // Every date of this machine reads 0, as after a store that lost them.
  std::fill(Settings::History().EditTimes().begin(), Settings::History().EditTimes().end(), 0.0);
  Visit("https://r.test/", 10);
  // Merge keys join time and address, so p and q at time 0 match nothing in the base and would
  // pass for deletions here. The run has to recover their times from the synced entries instead.
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique synchronisé par le dossier cloud.");
  EXPECT_EQ(Urls(), (List{"https://r.test/", "https://p.test/", "https://q.test/"}));
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{kNow - 10, kNow - 3000, kNow - 4000}));
  Use(b_);
  HistSync::Cycle().Run();
  EXPECT_EQ(Urls(), (List{"https://r.test/", "https://p.test/", "https://q.test/"}));

  // Its deletions still travel.
  Settings::History().EditURLs().pop_back();
  Settings::History().EditTitles().pop_back();
  Settings::History().EditTimes().pop_back();
  // B removed q, the oldest entry, from the end of its lists; recovered dates must not shield an
  // entry from a real deletion.
  HistSync::Cycle().Run();
  Use(a_);
  HistSync::Cycle().Run();
  EXPECT_EQ(Urls(), (List{"https://r.test/", "https://p.test/"}));
}

TEST_F(HistSyncTest, UnreadableCloudFileLeavesEverythingAlone) {
  Visit("https://x.test/", 5000);
  Visit("https://y.test/", 4000);
  HistSync::Cycle().Run();
  fs::remove(CloudFile());
  // A folder under the file's name exists but cannot be read as a file, which differs from a
  // missing file.
  fs::create_directories(CloudFile());
  Visit("https://z.test/", 10);
  const List urls = Urls();
  const std::vector<std::string> files = Snapshot();
  EXPECT_EQ(HistSync::Cycle().Run(),
            "Le fichier « historique.txt » du dossier cloud ne peut pas être lu : rien n'a été modifié.");
  EXPECT_EQ(Urls(), urls);
  EXPECT_NE(ReadText(Settings::DataFolder() / "journal-erreurs.txt").find("historique.txt"), std::string::npos);
  // The error log is the one expected change, so it is removed before the snapshots are compared.
  fs::remove(Settings::DataFolder() / "journal-erreurs.txt");
  EXPECT_EQ(Snapshot(), files);
}

TEST_F(HistSyncTest, RunsOnlyWhereItCan) {
  Visit("https://x.test/", 10);
  Settings::Privacy().KeepHistory = false;
  EXPECT_EQ(HistSync::Cycle().Run(), "L'historique n'est pas enregistré (Réglages > Confidentialité).");
  Settings::Privacy().KeepHistory = true;
  // Syncthing gives a file this kind of temporary name while it is still downloading, so the run
  // must wait.
  WriteText(Cloud() / ".syncthing.historique.txt.tmp", "");
  EXPECT_EQ(HistSync::Cycle().Run(), "L'historique est en cours de téléchargement depuis le dossier cloud. Réessayez dans un instant.");
  fs::remove_all(cloud_root_);
  EXPECT_EQ(HistSync::Cycle().Run(),
            "Le dossier cloud est introuvable. Créez ~/Cloud (ou désignez-en un autre par DORV_CLOUD_DIR) et faites-le synchroniser par votre outil de synchronisation.");
  // A missing cloud folder must not be created by the run, and none of the three refused runs may
  // leave a base behind.
  EXPECT_FALSE(fs::exists(cloud_root_));
  EXPECT_FALSE(fs::exists(BaseFile()));
}

// Forget drops the base: entries the other machine deleted meanwhile come back
// as a union rather than being taken for deletions here.
TEST_F(HistSyncTest, ForgetThenUnion) {
  Visit("https://x.test/", 5000);
  Visit("https://y.test/", 4000);
  HistSync::Cycle().Run();
  EXPECT_EQ(HistSync::Info(), "Historique envoyé vers le dossier cloud (2). 90 derniers jours, via le dossier cloud.");
  HistSync::Cycle().Forget();
  EXPECT_FALSE(fs::exists(BaseFile()));
  EXPECT_EQ(HistSync::Info(), "90 derniers jours, via le dossier cloud.");
  WriteText(CloudFile(), "");  // another machine cleared its history
  EXPECT_EQ(HistSync::Cycle().Run(), "Historique synchronisé par le dossier cloud.");
  // With the base still there, x and y would be known to it and missing from the cloud, hence
  // deleted here. Without it both stay and are written back to the cloud.
  EXPECT_EQ(Urls(), (List{"https://y.test/", "https://x.test/"}));
  EXPECT_EQ(ReadText(CloudFile()), ReadText(BaseFile()));
  Settings::SyncChoices().SyncHist = false;
  EXPECT_EQ(HistSync::Info(), "Désactivée.");
}

}  // namespace
