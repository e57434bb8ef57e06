#include "sync/fav_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings_sync.h"
#include "platform/loop.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "sync/cloud_files.h"
#include "sync/sync_machines.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

class FavSyncTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    Settings::SyncChoices().SyncFavs = true;
  }
  static void Add(const std::string& title, const std::string& url, const std::string& folder = "") {
    testsupport::Favs().Add(title, url, folder);
  }
  static void Remove(const std::string& url) {
    for (std::size_t i = 0; i < testsupport::Favs().URLs().size(); ++i)
      if (testsupport::Favs().URLs()[i] == url) testsupport::Favs().RemoveRow(static_cast<int>(i));
  }
  // The store's rows as "title|address|folder".
  static List Rows() {
    List rows;
    for (std::size_t i = 0; i < testsupport::Favs().URLs().size(); ++i)
      rows.push_back(testsupport::Favs().Titles()[i] + "|" + testsupport::Favs().URLs()[i] + "|" + testsupport::Favs().Folders()[i]);
    return rows;
  }
  fs::path CloudFile() const { return Cloud() / "favoris.txt"; }
  static fs::path BaseFile() { return Settings::DataFolder() / "favoris-sync.txt"; }
  // Both machines and the cloud folder as new, A running.
  void Fresh() {
    fs::remove_all(Cloud());
    for (testsupport::SyncMachine* m : {&b_, &a_}) {
      Use(*m);
      testsupport::Favs().Clear();
      fs::remove(BaseFile());
    }
  }
  // A's rows pushed, then B's first run: both agree.
  void Agree() {
    Use(a_);
    FavSync::Cycle().Run();
    Use(b_);
    FavSync::Cycle().Run();
  }
  // Each machine runs in turn and then holds rows.
  void RunsEndWith(const std::vector<testsupport::SyncMachine*>& machines, const List& rows) {
    for (testsupport::SyncMachine* m : machines) {
      Use(*m);
      FavSync::Cycle().Run();
      EXPECT_EQ(Rows(), rows) << (m == &a_ ? "on A" : "on B");
    }
  }
};

TEST_F(FavSyncTest, AdditionsAndDeletionsTravelBothWays) {
  testsupport::VirtualClock clock(1700000000);
  Add("Dossier", "");
  Add("X", "https://x.test/");
  Add("Y", "https://y.test/", "Dossier");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris envoyés vers le dossier cloud (3).");
  // Each row with when it was added.
  const std::string pushed =
      "Dossier\t\t\t1700000000\nX\thttps://x.test/\t\t1700000000\nY\thttps://y.test/\tDossier\t1700000000\n"
      "#end\t3\t0\n";
  EXPECT_EQ(ReadText(CloudFile()), pushed);
  EXPECT_EQ(ReadText(BaseFile()), pushed);

  // A second machine with a favorite of its own: the union, the cloud's rows first.
  Use(b_);
  Add("Z", "https://z.test/");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (4).");
  EXPECT_EQ(Rows(), (List{"Dossier||", "X|https://x.test/|", "Y|https://y.test/|Dossier", "Z|https://z.test/|"}));

  Use(a_);
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (4).");
  EXPECT_EQ(Rows(), (List{"Dossier||", "X|https://x.test/|", "Y|https://y.test/|Dossier", "Z|https://z.test/|"}));

  // B adds W; A deletes X and retitles Y in case alone.
  Use(b_);
  Add("W", "https://w.test/");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (5).");
  Use(a_);
  Remove("https://x.test/");
  testsupport::Favs().SetTitle(1, "y");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (4).");
  const List agreed{"Dossier||", "y|https://y.test/|Dossier", "Z|https://z.test/|", "W|https://w.test/|"};
  EXPECT_EQ(Rows(), agreed);
  Use(b_);
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (4).");
  EXPECT_EQ(Rows(), agreed);
  Settings::FlushDataFileWrites();
  // The same rows; the cloud's carry when they changed.
  EXPECT_EQ(FavSync::ParseText(ReadText(Settings::DataFolder() / "favoris.txt")),
            FavSync::ParseText(Sync::Unsealed(ReadText(CloudFile()))));

  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris à jour (4).");
  Use(a_);
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris à jour (4).");
}

// Both machines wrote the cloud file at once; the sync tool kept B's and set
// A's aside. A's addition, already in A's base, must not read as deleted elsewhere.
TEST_F(FavSyncTest, ConflictCopyLosesNothing) {
  for (const char* copy_name : {"favoris.sync-conflict-20261218-101010-ABCDEFG.txt",
                                "favoris (conflicted copy 2026-12-18 101010).txt"}) {
    SCOPED_TRACE(copy_name);
    fs::remove_all(Cloud());
    Use(a_);
    testsupport::Favs().Clear();
    fs::remove(BaseFile());
    Add("X", "https://x.test/");
    FavSync::Cycle().Run();
    Use(b_);
    testsupport::Favs().Clear();
    fs::remove(BaseFile());
    FavSync::Cycle().Run();

    // Each adds one and writes the cloud file from the same start.
    const std::string start = ReadText(CloudFile());
    Add("Q", "https://q.test/");
    FavSync::Cycle().Run();
    const std::string b_wrote = ReadText(CloudFile());
    WriteText(CloudFile(), start);
    Use(a_);
    Add("P", "https://p.test/");
    FavSync::Cycle().Run();
    fs::rename(CloudFile(), Cloud() / copy_name);
    WriteText(CloudFile(), b_wrote);

    Use(a_);
    EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (3).");
    EXPECT_EQ(Rows(), (List{"X|https://x.test/|", "Q|https://q.test/|", "P|https://p.test/|"}));
    EXPECT_FALSE(fs::exists(Cloud() / copy_name));
    Use(b_);
    FavSync::Cycle().Run();
    EXPECT_EQ(Rows(), (List{"X|https://x.test/|", "Q|https://q.test/|", "P|https://p.test/|"}));
  }
}

// A favorite renamed on both machines between their runs ends with the newer
// name on both, by when each was renamed, whichever machine runs last and
// even when both wrote the cloud file at once (the older name's copy goes).
TEST_F(FavSyncTest, RenamedOnBothMachinesTheNewerNameWinsOnBoth) {
  testsupport::VirtualClock clock;  // the saves' deferred runs wait for it
  const double start = clock.Wall();
  const auto rename = [&](const std::string& title, int seconds) {
    clock.SetWall(start + seconds);  // when the user renamed it
    testsupport::Favs().SetTitle(0, title);
    ASSERT_TRUE(testsupport::Favs().Save());
    Settings::FlushDataFileWrites();
  };
  for (const bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "both wrote at once" : "the older name runs last");
    fs::remove_all(Cloud());
    for (testsupport::SyncMachine* m : {&a_, &b_}) {
      Use(*m);
      testsupport::Favs().Clear();
      fs::remove(BaseFile());
    }
    Use(a_);
    Add("X", "https://x.test/");
    FavSync::Cycle().Run();
    Use(b_);
    FavSync::Cycle().Run();
    ASSERT_EQ(Rows(), (List{"X|https://x.test/|"}));

    const fs::path copy = Cloud() / "favoris.sync-conflict-20261218-101010-ABCDEFG.txt";
    if (!at_once) {
      // A renamed it first, B later; B runs first.
      Use(a_);
      rename("From A", 100);
      Use(b_);
      rename("From B", 200);
      FavSync::Cycle().Run();
      Use(a_);
      FavSync::Cycle().Run();
    } else {
      // B renamed it first, A later; both wrote from the same start, A's file set aside.
      const std::string start = ReadText(CloudFile());
      Use(b_);
      rename("From B", 100);
      FavSync::Cycle().Run();
      const std::string b_wrote = ReadText(CloudFile());
      WriteText(CloudFile(), start);
      Use(a_);
      rename("From A", 200);
      FavSync::Cycle().Run();
      fs::rename(CloudFile(), copy);
      WriteText(CloudFile(), b_wrote);
      FavSync::Cycle().Run();
    }
    const std::string newer = at_once ? "From A" : "From B";
    EXPECT_EQ(Rows(), (List{newer + "|https://x.test/|"}));
    Use(b_);
    FavSync::Cycle().Run();
    EXPECT_EQ(Rows(), (List{newer + "|https://x.test/|"}));
    EXPECT_FALSE(fs::exists(copy));
    Use(a_);
    EXPECT_EQ(FavSync::Cycle().Run(), "Favoris à jour (1).");
  }
}

// A rename made while the sync waited (here: no cloud folder for a while)
// keeps the time it was made: a later rename on the other machine wins on
// both, though this machine's next run comes after it.
TEST_F(FavSyncTest, AnEditThatWaitedForItsRunKeepsItsOwnTime) {
  testsupport::VirtualClock clock;
  const double start = clock.Wall();
  Add("X", "https://x.test/");
  Add("Y", "https://y.test/");
  Agree();

  // Each change saved as the windows save it, so that the file is written then.
  const auto saved = [] {
    ASSERT_TRUE(testsupport::Favs().Save());
    Settings::FlushDataFileWrites();
  };
  Use(a_);
  clock.SetWall(start + 100);
  testsupport::Favs().SetTitle(0, "Older, from A");
  saved();
  const fs::path away = home_.Root() / "away";
  fs::rename(cloud_root_, away);
  FavSync::Cycle().Run();  // no cloud folder: the rename waits
  fs::rename(away, cloud_root_);
  Use(b_);
  clock.SetWall(start + 200);
  testsupport::Favs().SetTitle(0, "Newer, from B");
  saved();
  FavSync::Cycle().Run();
  Use(a_);
  clock.SetWall(start + 300);
  Add("Z", "https://z.test/");
  saved();
  RunsEndWith({&a_, &b_}, {"Newer, from B|https://x.test/|", "Y|https://y.test/|", "Z|https://z.test/|"});
}

// B's clock runs an hour ahead, then is put right. Its rename reaches A, but
// no file of A's gets a time later than A's clock, and A's later rename is
// kept on both once B's clock is right again.
TEST_F(FavSyncTest, AClockAheadThenPutRightUndoesNoLaterEdit) {
  testsupport::VirtualClock clock;
  const double start = clock.Wall();
  Add("X", "https://x.test/");
  Agree();

  clock.SetWall(start + 3600 + 10);
  testsupport::Favs().SetTitle(0, "From B, an hour ahead");
  FavSync::Cycle().Run();
  Use(a_);
  clock.SetWall(start + 20);
  FavSync::Cycle().Run();
  EXPECT_EQ(Rows(), (List{"From B, an hour ahead|https://x.test/|"}));
  ASSERT_TRUE(testsupport::Favs().Save());
  Settings::FlushDataFileWrites();
  for (const fs::path& file : {Settings::DataFolder() / "favoris.txt", BaseFile()})
    for (const std::int64_t stamp : FavSync::ParseText(Sync::Unsealed(ReadText(file))).stamps)
      EXPECT_LE(stamp, start + 20) << file;

  clock.SetWall(start + 60);
  testsupport::Favs().SetTitle(0, "From A, later");
  FavSync::Cycle().Run();
  clock.SetWall(start + 120);  // B's put right
  RunsEndWith({&b_, &a_}, {"From A, later|https://x.test/|"});
}

// Both machines wrote the cloud file at once, from the same start: B deleted
// Page 37, A added Page 39. Whichever file the sync tool set aside, and
// whichever machine runs first, Page 37 stays deleted and Page 39 is kept.
TEST_F(FavSyncTest, AConflictCopyBringsNoDeletedRowBack) {
  const fs::path copy = Cloud() / "favoris.sync-conflict-20261218-101010-ABCDEFG.txt";
  for (const bool a_set_aside : {true, false}) {
    for (const bool a_first : {true, false}) {
      SCOPED_TRACE(std::string(a_set_aside ? "A's file set aside" : "B's file set aside") +
                   (a_first ? ", A runs first" : ", B runs first"));
      Fresh();
      Add("Page 37", "https://p37.test/");
      Add("Page 38", "https://p38.test/");
      Agree();

      const std::string start = ReadText(CloudFile());
      Remove("https://p37.test/");
      FavSync::Cycle().Run();
      const std::string b_wrote = ReadText(CloudFile());
      WriteText(CloudFile(), start);
      Use(a_);
      Add("Page 39", "https://p39.test/");
      FavSync::Cycle().Run();
      const std::string a_wrote = ReadText(CloudFile());
      WriteText(CloudFile(), a_set_aside ? b_wrote : a_wrote);
      WriteText(copy, a_set_aside ? a_wrote : b_wrote);

      RunsEndWith(a_first ? std::vector{&a_, &b_, &a_} : std::vector{&b_, &a_, &b_},
                  {"Page 38|https://p38.test/|", "Page 39|https://p39.test/|"});
      EXPECT_FALSE(fs::exists(copy));
      EXPECT_EQ(FavSync::ParseText(Sync::Unsealed(ReadText(CloudFile()))).urls,
                (List{"https://p38.test/", "https://p39.test/"}));
    }
  }
}

// 10,000 favorites agreed; while the sync tool holds the machines apart, A
// retitles 5,000 of them and B 6,000, 1,000 on both, each machine's run some
// seconds after its edits; the sync tool then keeps one machine's file and
// sets the other's aside. Every edit is kept on both machines, the 1,000 with
// the later title: B's, or A's when B edited first with its clock an hour
// ahead (B's files carrying its clock, as sync tools keep a file's time).
TEST_F(FavSyncTest, EveryEditOfTenThousandFavoritesMadeApartIsKept) {
  testsupport::VirtualClock clock;
  const double start = clock.Wall();
  constexpr int kCount = 10000, kFromB = 4000, kToA = 5000;
  const fs::path copy = Cloud() / "favoris.sync-conflict-20261218-101010-ABCDEFG.txt";
  const auto edit = [&](double at, int from, int to, const std::string& mark) {
    clock.SetWall(at);
    for (int i = from; i < to; ++i) testsupport::Favs().SetTitle(i, mark + std::to_string(i));
    ASSERT_TRUE(testsupport::Favs().Save());
    Settings::FlushDataFileWrites();
    clock.SetWall(at + 8);
    FavSync::Cycle().Run();
  };
  for (const bool ahead : {false, true}) {
    for (const bool a_set_aside : {true, false}) {
      for (const bool a_first : {true, false}) {
        if (ahead && !a_first) continue;  // B's own files carry no lead on B
        SCOPED_TRACE(std::string(ahead ? "B an hour ahead, " : "") +
                     (a_set_aside ? "A's file set aside" : "B's file set aside") +
                     (a_first ? ", A runs first" : ", B runs first"));
        clock.SetWall(start);
        Fresh();
        List titles, urls, want, want_titles;
        for (int i = 0; i < kCount; ++i) {
          titles.push_back("T" + std::to_string(i));
          urls.push_back("https://r" + std::to_string(i) + ".test/");
          const char* now = i < kFromB || (i < kToA && ahead) ? "A" : "B";
          want_titles.push_back(now + std::to_string(i));
          want.push_back(want_titles.back() + "|" + urls.back() + "|");
        }
        testsupport::Favs().SetRows(titles, urls, List(kCount));
        Agree();
        const std::string agreed = ReadText(CloudFile());

        edit(start + (ahead ? 3600 + 30 : 60), kFromB, kCount, "B");
        const std::string b_wrote = ReadText(CloudFile());
        WriteText(CloudFile(), agreed);
        Use(a_);
        edit(start + (ahead ? 60 : 30), 0, kToA, "A");
        const std::string a_wrote = ReadText(CloudFile());
        WriteText(CloudFile(), a_set_aside ? b_wrote : a_wrote);
        WriteText(copy, a_set_aside ? a_wrote : b_wrote);
        if (ahead)
          fs::last_write_time(a_set_aside ? CloudFile() : copy, fs::file_time_type::clock::now() + std::chrono::hours(1));

        int run = 0;
        for (testsupport::SyncMachine* m : a_first ? std::vector{&a_, &b_, &a_} : std::vector{&b_, &a_, &b_}) {
          Use(*m);
          clock.SetWall(start + 100 + 10 * run++ + (ahead && m == &b_ ? 3600 : 0));
          FavSync::Cycle().Run();
          const List rows = Rows();
          ASSERT_EQ(rows.size(), want.size());
          std::size_t wrong = 0;
          for (std::size_t i = 0; i < rows.size(); ++i) wrong += rows[i] != want[i];
          EXPECT_EQ(wrong, 0u) << (m == &a_ ? "on A" : "on B");
        }
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_TRUE(FavSync::ParseText(Sync::Unsealed(ReadText(CloudFile()))).titles == want_titles);
      }
    }
  }
}

// B renames a folder while A moves a favorite into it: one folder, of the new
// name, holding the moved favorite, on both machines; also when both wrote
// the cloud file at once and A's was set aside.
TEST_F(FavSyncTest, AMoveIntoAFolderRenamedMeanwhileEndsInTheRenamedFolder) {
  for (const bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "both wrote at once" : "one after the other");
    Fresh();
    Add("Dossier", "");
    for (const char* name : {"1", "2", "3", "4"})
      Add(std::string("In ") + name, std::string("https://in") + name + ".test/", "Dossier");
    Add("X", "https://x.test/");
    Agree();

    const std::string start = ReadText(CloudFile());
    testsupport::Favs().RenameFolder(0, "Travail");
    FavSync::Cycle().Run();
    const std::string b_wrote = ReadText(CloudFile());
    Use(a_);
    if (at_once) WriteText(CloudFile(), start);
    testsupport::Favs().Move(5, 0, "into");
    FavSync::Cycle().Run();
    if (at_once) {
      fs::rename(CloudFile(), Cloud() / "favoris (conflicted copy 2026-12-18 101010).txt");
      WriteText(CloudFile(), b_wrote);
      FavSync::Cycle().Run();
    }
    RunsEndWith({&b_, &a_}, {"Travail||", "In 1|https://in1.test/|Travail", "In 2|https://in2.test/|Travail",
                             "In 3|https://in3.test/|Travail", "In 4|https://in4.test/|Travail",
                             "X|https://x.test/|Travail"});
  }
}

// Another machine's write lands between a run's read and its write: the run
// writes nothing over it, and the next run merges both machines' renames.
TEST_F(FavSyncTest, ACloudFileChangedAfterTheReadIsNotWrittenOver) {
  testsupport::VirtualClock clock;
  Add("X", "https://x.test/");
  Add("Y", "https://y.test/");
  Agree();

  Use(a_);
  testsupport::Favs().SetTitle(0, "X from A");
  const Sync::Staged run = FavSync::Begin(Sync::CloudDeletions::HoldMany);
  ASSERT_TRUE(run.work());
  ASSERT_TRUE(run.apply());
  Use(b_);
  testsupport::Favs().SetTitle(1, "Y from B");
  FavSync::Cycle().Run();
  const std::string b_wrote = ReadText(CloudFile());
  Use(a_);
  run.finish();
  EXPECT_EQ(ReadText(CloudFile()), b_wrote);
  EXPECT_EQ(run.status(),
            "Le fichier « favoris.txt » a changé dans le dossier cloud pendant la synchronisation : elle va reprendre.");

  RunsEndWith({&a_, &b_}, {"X from A|https://x.test/|", "Y from B|https://y.test/|"});
}

// A cloud file that is there but cannot be read stands for every other
// machine's favorites: the run fails and nothing is written anywhere.
TEST_F(FavSyncTest, UnreadableCloudFileLeavesEverythingAlone) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* status;
  } spoilers[] = {
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "Le fichier « favoris.txt » du dossier cloud ne peut pas être lu : rien n'a été modifié."},
      {"over the size bound",
       [](const fs::path& p) {
         WriteText(p, "X\thttps://x.test/\t\n");
         fs::resize_file(p, Sync::kMaxFileSize + 1);
       },
       "Le fichier « favoris.txt » du dossier cloud est endommagé : rien n'a été modifié."},
  };
  for (const auto& [name, spoil, status] : spoilers) {
    SCOPED_TRACE(name);
    fs::remove_all(Cloud());
    Use(a_);
    testsupport::Favs().Clear();
    Add("X", "https://x.test/");
    Add("Y", "https://y.test/");
    fs::remove(BaseFile());
    FavSync::Cycle().Run();
    fs::remove(CloudFile());
    spoil(CloudFile());
    testsupport::Favs().SetTitle(0, "X2");
    const List rows = Rows();
    const std::vector<std::string> files = Snapshot();
    EXPECT_EQ(FavSync::Cycle().Run(), status);
    EXPECT_EQ(Rows(), rows);
    fs::remove(Settings::DataFolder() / "journal-erreurs.txt");  // what it says is checked with the damaged files
    EXPECT_EQ(Snapshot(), files);
  }
}

// A base that cannot be read says nothing about deletions: both sides stay whole.
TEST_F(FavSyncTest, UnreadableBaseMergesAsAUnion) {
  testsupport::VirtualClock clock(1700000000);
  Add("X", "https://x.test/");
  FavSync::Cycle().Run();
  fs::remove(BaseFile());
  fs::create_directories(BaseFile());
  WriteText(CloudFile(), "Y\thttps://y.test/\t\n");  // X gone there, or never seen: no telling
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (2).");
  EXPECT_EQ(Rows(), (List{"Y|https://y.test/|", "X|https://x.test/|"}));
  EXPECT_EQ(ReadText(CloudFile()), "Y\thttps://y.test/\t\nX\thttps://x.test/\t\t1700000000\n#end\t2\t0\n");
}

// The periodic run merges off the interface thread; a favorite added
// meanwhile is not replaced by the merged rows: the run is dropped and a
// deferred one merges again.
TEST_F(FavSyncTest, AFavoriteAddedDuringABackgroundRunIsKept) {
  testsupport::VirtualClock clock;
  Add("X", "https://x.test/");
  FavSync::Cycle().Run();
  Use(b_);
  Add("Y", "https://y.test/");
  FavSync::Cycle().Run();
  Use(a_);
  FavSync::Cycle().Start();
  ASSERT_TRUE(FavSync::Cycle().Busy());
  Add("Z", "https://z.test/");
  ASSERT_TRUE(platform::RunLoopUntil([] { return !FavSync::Cycle().Busy(); }, testsupport::kWaitMs));
  EXPECT_EQ(Rows(), (List{"X|https://x.test/|", "Z|https://z.test/|"}));
  EXPECT_TRUE(FavSync::Cycle().Pending());
  clock.Advance(FavSync::kDelayMs);
  ASSERT_TRUE(platform::RunLoopUntil([] { return !FavSync::Cycle().Busy(); }, testsupport::kWaitMs));
  EXPECT_EQ(Rows(), (List{"X|https://x.test/|", "Y|https://y.test/|", "Z|https://z.test/|"}));
  EXPECT_EQ(FavSync::Cycle().LastStatus(), "Favoris synchronisés par le dossier cloud (3).");
}

TEST_F(FavSyncTest, WaitsWhileTheCloudFileIsBeingFetched) {
  Add("X", "https://x.test/");
  for (const char* mark : {".favoris.txt.icloud", "favoris.txt.nextcloud", "favoris.txt.owncloud",
                           ".syncthing.favoris.txt.tmp", "~syncthing~favoris.txt.tmp"}) {
    SCOPED_TRACE(mark);
    fs::remove_all(Cloud());
    WriteText(Cloud() / mark, "");
    EXPECT_EQ(FavSync::Cycle().Run(),
              "Le fichier des favoris est en cours de téléchargement depuis le dossier cloud. Réessayez dans un instant.");
    EXPECT_FALSE(fs::exists(CloudFile()));
    EXPECT_FALSE(fs::exists(BaseFile()));
  }
  // Another file's mark is none of this one's.
  fs::remove_all(Cloud());
  WriteText(Cloud() / ".historique.txt.icloud", "");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris envoyés vers le dossier cloud (1).");
}

TEST_F(FavSyncTest, WithoutTheCloudFolderNothingIsMade) {
  fs::remove_all(cloud_root_);
  Add("X", "https://x.test/");
  EXPECT_EQ(FavSync::Cycle().Run(),
            "Le dossier cloud est introuvable. Créez ~/Cloud (ou désignez-en un autre par DORV_CLOUD_DIR) et faites-le synchroniser par votre outil de synchronisation.");
  EXPECT_FALSE(fs::exists(cloud_root_));
  EXPECT_FALSE(fs::exists(BaseFile()));
}

TEST_F(FavSyncTest, StatusLine) {
  Settings::SyncChoices().SyncFavs = false;
  EXPECT_EQ(FavSync::Info(), "Désactivée.");
  Settings::SyncChoices().SyncFavs = true;
  EXPECT_FALSE(FavSync::NativeAvailable());
  EXPECT_EQ(FavSync::Info(), "Mode : dossier cloud.");
  FavSync::Cycle().Run();
  EXPECT_EQ(FavSync::Info(), "Favoris envoyés vers le dossier cloud (0). Mode : dossier cloud.");
  // Switched off, the status stays for when it is on again.
  Settings::SyncChoices().SyncFavs = false;
  EXPECT_EQ(FavSync::Info(), "Désactivée.");
  Settings::SyncChoices().SyncFavs = true;
  EXPECT_EQ(FavSync::Info(), "Favoris envoyés vers le dossier cloud (0). Mode : dossier cloud.");
}

TEST(SyncFolder, FoundOrMadeInsideTheCloudFolderOnly) {
  testsupport::TempHome home;
  const fs::path cloud = home.Root() / "Cloud";
  setenv("DORV_CLOUD_DIR", cloud.c_str(), 1);
  EXPECT_EQ(Sync::RemoteFolder(), std::nullopt);
  EXPECT_FALSE(fs::exists(cloud));
  fs::create_directories(cloud);
  EXPECT_EQ(Sync::RemoteFolder(), cloud / "Dorv Web");
  EXPECT_TRUE(fs::is_directory(cloud / "Dorv Web"));
  EXPECT_EQ(Sync::RemoteFolder(), cloud / "Dorv Web");
  fs::remove_all(cloud / "Dorv Web");
  WriteText(cloud / "Dorv Web", "a file");
  EXPECT_EQ(Sync::RemoteFolder(), std::nullopt);
}

TEST(SyncFolder, ConflictCopiesByName) {
  struct {
    const char* name;
    bool copy;
  } cases[] = {
      {"favoris.sync-conflict-20261218-101010-ABC.txt", true},
      {"favoris (conflicted copy 2026-12-18).txt", true},
      {"favoris (Conflicted Copy from laptop).txt", true},
      {"favoris_conflict-1.txt", true},
      {"favoris.txt", false},
      {"favoris-sync.txt", false},
      {"favorisconflict.txt", false},
      {"favoris (conflicted copy).txt.tmp", false},
      {"historique.sync-conflict-1.txt", false},
      {"favoris.sync-conflict-1.csv", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Sync::IsConflictCopy(c.name, "favoris.txt"), c.copy) << c.name;
}

}  // namespace
