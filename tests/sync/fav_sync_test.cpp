#include "sync/fav_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
    Settings::Current().SyncFavs = true;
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
};

TEST_F(FavSyncTest, AdditionsAndDeletionsTravelBothWays) {
  Add("Dossier", "");
  Add("X", "https://x.test/");
  Add("Y", "https://y.test/", "Dossier");
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris envoyés vers le dossier cloud (3).");
  const std::string pushed = "Dossier\t\t\nX\thttps://x.test/\t\nY\thttps://y.test/\tDossier\n#end\t3\t0\n";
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
  const auto rename = [](const std::string& title, int seconds) {
    testsupport::Favs().SetTitle(0, title);
    ASSERT_TRUE(testsupport::Favs().Save());
    Settings::FlushDataFileWrites();
    // When the user renamed it, as the store's file keeps it.
    fs::last_write_time(Settings::DataFolder() / "favoris.txt",
                        fs::file_time_type::clock::now() - std::chrono::seconds(1000 - seconds));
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

// A cloud file that is there but cannot be read stands for every other
// machine's favorites: the run fails and nothing is written anywhere.
TEST_F(FavSyncTest, UnreadableCloudFileLeavesEverythingAlone) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* status;
  } spoilers[] = {
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "La synchronisation a échoué."},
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
  Add("X", "https://x.test/");
  FavSync::Cycle().Run();
  fs::remove(BaseFile());
  fs::create_directories(BaseFile());
  WriteText(CloudFile(), "Y\thttps://y.test/\t\n");  // X gone there, or never seen: no telling
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (2).");
  EXPECT_EQ(Rows(), (List{"Y|https://y.test/|", "X|https://x.test/|"}));
  EXPECT_EQ(ReadText(CloudFile()), "Y\thttps://y.test/\t\nX\thttps://x.test/\t\n#end\t2\t0\n");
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
  Settings::Current().SyncFavs = false;
  EXPECT_EQ(FavSync::Info(), "Désactivée.");
  Settings::Current().SyncFavs = true;
  EXPECT_FALSE(FavSync::NativeAvailable());
  EXPECT_EQ(FavSync::Info(), "Mode : dossier cloud.");
  FavSync::Cycle().Run();
  EXPECT_EQ(FavSync::Info(), "Favoris envoyés vers le dossier cloud (0). Mode : dossier cloud.");
  // Switched off, the status stays for when it is on again.
  Settings::Current().SyncFavs = false;
  EXPECT_EQ(FavSync::Info(), "Désactivée.");
  Settings::Current().SyncFavs = true;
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
