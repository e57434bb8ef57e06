#include "sync/notes_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/service_hooks.h"
#include "core/settings_sync.h"
#include "notes/page_notes.h"
#include "platform/loop.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/waits.h"
#include "support/virtual_clock.h"
#include "sync/cloud_files.h"
#include "sync/sync_machines.h"
#include "sync/sync_opening.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

class NotesSyncTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    Settings::SyncChoices().SyncNotes = true;
    NotesSync::SetStore({.exported = [] { return testsupport::Notes().Export(); },
                         .import = [](const std::string& text) { testsupport::Notes().Import(text); },
                         .reapply = [this] { ++reapplied_; }});
  }
  void TearDown() override {
    ConnectServiceHooks();  // the program's own, which the test replaced
    SyncMachinesTest::TearDown();
  }
  // The machine's store is read from its own data folder, as at a program start.
  void Switch(testsupport::SyncMachine& m) {
    testsupport::RestartNotes();
    Use(m);
  }
  static std::string Add(const std::string& text, const std::string& note = "") {
    return testsupport::Notes().Add("https://page.test/a#part", text, "y", note);
  }
  // The store as "text|note" in store order.
  static List Items() {
    testsupport::Notes().Load();
    List items;
    const PageNotes::Store& notes = testsupport::Notes();
    for (std::size_t i = 0; i < notes.Ids().size(); ++i) items.push_back(notes.Texts()[i] + "|" + notes.Notes()[i]);
    return items;
  }
  fs::path CloudFile() const { return Cloud() / "surlignages.txt"; }
  static fs::path BaseFile() { return Settings::DataFolder() / "surlignages-sync.txt"; }

  int reapplied_ = 0;
};

TEST_F(NotesSyncTest, FirstPushOfAnEmptyStore) {
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages envoyés vers le dossier cloud (0).");
  EXPECT_TRUE(fs::exists(CloudFile()));
  EXPECT_EQ(ReadText(CloudFile()), "#end\t0\t0\n");
  EXPECT_EQ(ReadText(BaseFile()), "#end\t0\t0\n");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages à jour (0).");
}

// Two machines as two data folders over one cloud folder.
TEST_F(NotesSyncTest, AdditionsEditsAndDeletionsTravelBothWays) {
  const std::string x = Add("X");
  Add("Y");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages envoyés vers le dossier cloud (2).");
  EXPECT_EQ(ReadText(CloudFile()), testsupport::Notes().Export() + "\n#end\t2\t0\n");

  Switch(b_);
  Add("Z");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (3).");
  EXPECT_EQ(Items(), (List{"Z|", "X|", "Y|"}));
  EXPECT_EQ(reapplied_, 1);

  // A received item goes to the end of the store; the cloud file already has it.
  Switch(a_);
  const std::string cloud_before = ReadText(CloudFile());
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (3).");
  EXPECT_EQ(Items(), (List{"X|", "Y|", "Z|"}));
  EXPECT_EQ(ReadText(CloudFile()), cloud_before);
  EXPECT_EQ(reapplied_, 2);

  // A notes X, B deletes X: the deletion wins. B then notes Z.
  testsupport::Notes().SetNote(x, "note A", "");
  Switch(b_);
  testsupport::Notes().RemoveById(x);
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (2).");
  Switch(a_);
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (2).");
  EXPECT_EQ(Items(), (List{"Y|", "Z|"}));

  // Same items, another order on each machine: no rewrite, no reordering.
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages à jour (2).");
  Switch(b_);
  EXPECT_EQ(Items(), (List{"Z|", "Y|"}));
  const fs::file_time_type written = fs::last_write_time(CloudFile());
  const std::string cloud_text = ReadText(CloudFile());
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages à jour (2).");
  EXPECT_EQ(ReadText(CloudFile()), cloud_text);
  EXPECT_EQ(fs::last_write_time(CloudFile()), written);
  EXPECT_EQ(Items(), (List{"Z|", "Y|"}));
}

// The same item changed on two machines at the same time: the one that ran
// last keeps its line everywhere.
TEST_F(NotesSyncTest, TheLastRunOfAConflictWins) {
  testsupport::VirtualClock clock;  // both edits in the same second
  const std::string x = Add("X");
  NotesSync::Cycle().Run();
  Switch(b_);
  NotesSync::Cycle().Run();
  testsupport::Notes().SetNote(x, "from B", "");
  Switch(a_);
  testsupport::Notes().SetNote(x, "from A", "");
  NotesSync::Cycle().Run();
  Switch(b_);
  NotesSync::Cycle().Run();
  EXPECT_EQ(Items(), (List{"X|from B"}));
  Switch(a_);
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (1).");
  EXPECT_EQ(Items(), (List{"X|from B"}));
}

// A note edited while the sync waited keeps the time it was edited: a later
// edit on the other machine wins on both, though this machine's next run
// (for another highlight) comes after it.
TEST_F(NotesSyncTest, AnEditThatWaitedForItsRunKeepsItsOwnTime) {
  ConnectServiceHooks();  // the program's own store
  testsupport::VirtualClock clock;
  const double start = clock.Wall();
  const std::string x = Add("X");
  NotesSync::Cycle().Run();
  Switch(b_);
  NotesSync::Cycle().Run();
  const auto edit = [&](const std::string& note, int seconds) {
    clock.SetWall(start + seconds);
    testsupport::Notes().SetNote(x, note, "");
    Settings::FlushDataFileWrites();
    PageNotes::testing::Reset();  // its write has ended
  };

  Switch(a_);
  edit("older, from A", 100);  // no run follows for now
  Switch(b_);
  edit("newer, from B", 200);
  NotesSync::Cycle().Run();
  Switch(a_);
  clock.SetWall(start + 300);
  Add("Y");
  NotesSync::Cycle().Run();
  EXPECT_EQ(Items(), (List{"X|newer, from B", "Y|"}));
  Switch(b_);
  NotesSync::Cycle().Run();
  EXPECT_EQ(Items(), (List{"X|newer, from B", "Y|"}));
}

// Line ends written elsewhere as CR LF read the same; lines that are no item
// make the whole file refused. Neither is rewritten.
TEST_F(NotesSyncTest, OddCloudLinesRefuseTheFileWithoutARewrite) {
  const std::string line = "1\tg\thttps://page.test/a\tWA==\t";  // "X"
  fs::create_directories(BaseFile().parent_path());
  WriteText(BaseFile(), line + "\n#end\t1\t0\n");
  testsupport::Notes().Import(line);
  WriteText(CloudFile(), line + "\r\n#end\t1\t0\r\n");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages à jour (1).");
  EXPECT_EQ(ReadText(CloudFile()), line + "\r\n#end\t1\t0\r\n");
  for (const std::string odd : {"no tab", "\tno key\t\t\t", "1\tb\tother\tWQ==\t", "2\tq\thttps://page.test/a\tWA==\t",
                                "3\ty\thttps://page.test/a\tWA=\t"}) {
    SCOPED_TRACE(odd);
    WriteText(CloudFile(), line + "\r\n" + odd + "\r\n#end\t2\t0\r\n");
    EXPECT_EQ(NotesSync::Cycle().Run(), "Le fichier « surlignages.txt » du dossier cloud est endommagé : rien n'a été modifié.");
    EXPECT_EQ(ReadText(CloudFile()), line + "\r\n" + odd + "\r\n#end\t2\t0\r\n");
    EXPECT_EQ(testsupport::Notes().Export(), line);
  }
}

// Both machines wrote at once; the sync tool set A's file aside.
TEST_F(NotesSyncTest, ConflictCopyLosesNothing) {
  Add("X");
  NotesSync::Cycle().Run();
  Switch(b_);
  NotesSync::Cycle().Run();
  const std::string start = ReadText(CloudFile());
  Add("Q");
  NotesSync::Cycle().Run();
  const std::string b_wrote = ReadText(CloudFile());
  WriteText(CloudFile(), start);
  Switch(a_);
  Add("P");
  NotesSync::Cycle().Run();
  const fs::path copy = Cloud() / "surlignages.sync-conflict-20261218-101010-ABCDEFG.txt";
  fs::rename(CloudFile(), copy);
  WriteText(CloudFile(), b_wrote);

  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (3).");
  EXPECT_EQ(Items(), (List{"X|", "P|", "Q|"}));
  EXPECT_FALSE(fs::exists(copy));
  Switch(b_);
  NotesSync::Cycle().Run();
  EXPECT_EQ(Items(), (List{"X|", "Q|", "P|"}));
}

// A note edited on both machines between their runs ends with the newer
// text on both, by when each was edited, whichever machine runs last and even
// when both wrote the cloud file at once (the older text's copy goes).
TEST_F(NotesSyncTest, EditedOnBothMachinesTheNewerNoteWinsOnBoth) {
  ConnectServiceHooks();  // the program's own store, which tells when it changed
  testsupport::VirtualClock clock;  // the saves' deferred runs wait for it
  const double start = clock.Wall();
  const auto edit = [&](const std::string& note, int seconds) {
    clock.SetWall(start + seconds);  // when the user edited it
    testsupport::Notes().Load();
    testsupport::Notes().SetNote(testsupport::Notes().Ids().at(0), note, "");
    Settings::FlushDataFileWrites();
    PageNotes::testing::Reset();  // its write has ended
  };
  for (const bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "both wrote at once" : "the older note runs last");
    fs::remove_all(Cloud());
    for (testsupport::SyncMachine* m : {&a_, &b_}) {
      Switch(*m);
      testsupport::Notes().ClearAll();
      fs::remove(BaseFile());
    }
    Switch(a_);
    Add("X");
    NotesSync::Cycle().Run();
    Switch(b_);
    NotesSync::Cycle().Run();
    ASSERT_EQ(Items(), (List{"X|"}));

    const fs::path copy = Cloud() / "surlignages.sync-conflict-20261218-101010-ABCDEFG.txt";
    if (!at_once) {
      Switch(a_);
      edit("from A", 100);
      Switch(b_);
      edit("from B", 200);
      NotesSync::Cycle().Run();
      Switch(a_);
      NotesSync::Cycle().Run();
    } else {
      const std::string start = ReadText(CloudFile());
      Switch(b_);
      edit("from B", 100);
      NotesSync::Cycle().Run();
      const std::string b_wrote = ReadText(CloudFile());
      WriteText(CloudFile(), start);
      Switch(a_);
      edit("from A", 200);
      NotesSync::Cycle().Run();
      fs::rename(CloudFile(), copy);
      WriteText(CloudFile(), b_wrote);
      NotesSync::Cycle().Run();
    }
    const std::string newer = at_once ? "X|from A" : "X|from B";
    EXPECT_EQ(Items(), (List{newer}));
    Switch(b_);
    NotesSync::Cycle().Run();
    EXPECT_EQ(Items(), (List{newer}));
    EXPECT_FALSE(fs::exists(copy));
    Switch(a_);
    EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages à jour (1).");
  }
}

TEST_F(NotesSyncTest, UnreadableCloudFileLeavesEverythingAlone) {
  Add("X");
  NotesSync::Cycle().Run();
  fs::remove(CloudFile());
  fs::create_directories(CloudFile() / "inside");
  Add("Y");
  Settings::FlushDataFileWrites();
  const List items = Items();
  const std::vector<std::string> files = Snapshot();
  EXPECT_EQ(NotesSync::Cycle().Run(),
            "Le fichier « surlignages.txt » du dossier cloud ne peut pas être lu : rien n'a été modifié.");
  EXPECT_EQ(Items(), items);
  fs::remove(Settings::DataFolder() / "journal-erreurs.txt");  // what it says is checked with the history
  EXPECT_EQ(Snapshot(), files);
  EXPECT_EQ(reapplied_, 0);
}

TEST_F(NotesSyncTest, WaitsForThePlaceholderAndNeedsTheCloudFolder) {
  Add("X");
  Settings::FlushDataFileWrites();
  WriteText(Cloud() / ".surlignages.txt.icloud", "");
  EXPECT_EQ(NotesSync::Cycle().Run(),
            "Les surlignages sont en cours de téléchargement depuis le dossier cloud. Réessayez dans un instant.");
  EXPECT_FALSE(fs::exists(CloudFile()));
  EXPECT_FALSE(fs::exists(BaseFile()));
  // With the file there too, the file is used.
  WriteText(CloudFile(), "");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (1).");

  fs::remove_all(cloud_root_);
  EXPECT_EQ(NotesSync::Cycle().Run(),
            "Le dossier cloud est introuvable. Créez ~/Cloud (ou désignez-en un autre par DORV_CLOUD_DIR) et faites-le synchroniser par votre outil de synchronisation.");
  EXPECT_FALSE(fs::exists(cloud_root_));
}

TEST_F(NotesSyncTest, StatusLineAndForget) {
  Settings::SyncChoices().SyncNotes = false;
  EXPECT_EQ(NotesSync::Info(), "Désactivée.");
  Settings::SyncChoices().SyncNotes = true;
  EXPECT_EQ(NotesSync::Info(), "Via le dossier cloud.");
  Add("X");
  NotesSync::Cycle().Run();
  EXPECT_EQ(NotesSync::Info(), "Surlignages envoyés vers le dossier cloud (1).");

  // After Forget the next run is a union: B's deletion of X no longer travels.
  NotesSync::Cycle().Forget();
  EXPECT_FALSE(fs::exists(BaseFile()));
  EXPECT_EQ(NotesSync::Info(), "Via le dossier cloud.");
  WriteText(CloudFile(), "");
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (1).");
  EXPECT_EQ(Items(), (List{"X|"}));
}

// The first run 9 s after opening, then every 60 s; a burst of saves gives one
// run, 2.5 s after its first save; a save while off or during a run gives none.
TEST_F(NotesSyncTest, RunsOnTheCycle) {
  testsupport::VirtualClock clock;
  Sync::StartAtOpening();
  clock.Advance(8999);
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "");
  clock.Advance(1);
  // The timed runs work off the interface thread: their status comes with their end.
  const auto settle = [] { return platform::RunLoopUntil([] { return !NotesSync::Cycle().Busy(); }, testsupport::kWaitMs); };
  ASSERT_TRUE(settle());
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "Surlignages envoyés vers le dossier cloud (0).");

  Add("X");
  clock.Advance(1000);
  Add("Y");
  clock.Advance(1499);
  EXPECT_TRUE(NotesSync::Cycle().Pending());
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "Surlignages envoyés vers le dossier cloud (0).");
  clock.Advance(1);
  EXPECT_FALSE(NotesSync::Cycle().Pending());
  ASSERT_TRUE(settle());
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "Surlignages synchronisés par le dossier cloud (2).");

  // A received item is imported without a change notice: no second run.
  Switch(b_);
  NotesSync::Cycle().Run();
  EXPECT_FALSE(NotesSync::Cycle().Pending());
  Switch(a_);
  Settings::SyncChoices().SyncNotes = false;
  Add("Z");
  EXPECT_FALSE(NotesSync::Cycle().Pending());
  Settings::SyncChoices().SyncNotes = true;
  clock.Advance(60000 - 2500 - 1);
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "Surlignages synchronisés par le dossier cloud (2).");
  clock.Advance(1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(NotesSync::Cycle().LastStatus(), "Surlignages synchronisés par le dossier cloud (3).");
}

}  // namespace
