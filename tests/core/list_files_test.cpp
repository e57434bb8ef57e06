#include "core/list_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "core/site_lists.h"
#include "core/store_hooks.h"
#include "platform/files.h"
#include "support/small_disk.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;
using List = std::vector<std::string>;
using namespace std::string_literals;

class ListFilesTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }
  TempHome home_;
};

TEST_F(ListFilesTest, WritingCleansKeysAndValues) {
  ASSERT_TRUE(Settings::SaveList("l.txt", {"", "key", " k\tk "}, {"value", "", "two\twords\n"}));
  EXPECT_EQ(ReadText(Path("l.txt")), "\tvalue\nkey\t\nk k\ttwo words\n");

  List keys, values;
  Settings::LoadList("l.txt", keys, values);
  EXPECT_EQ(keys, (List{"", "key", "k k"}));
  EXPECT_EQ(values, (List{"value", "", "two words"}));

  ASSERT_TRUE(Settings::SaveList("empty.txt", {}, {}));
  EXPECT_TRUE(fs::exists(Path("empty.txt")));
  EXPECT_EQ(fs::file_size(Path("empty.txt")), 0u);
}

TEST_F(ListFilesTest, ReadingSkipsShortLinesAndAppends) {
  WriteText(Path("l.txt"), "no tab\n\n a \t b \none\ttwo\tthree\r\nlast\tline");
  List keys{"kept"}, values{"kept"};
  Settings::LoadList("l.txt", keys, values);
  EXPECT_EQ(keys, (List{"kept", " a ", "one", "last"}));  // fields are taken as they are
  EXPECT_EQ(values, (List{"kept", " b ", "two", "line"}));

  Settings::LoadList("l.txt", keys, values);  // twice: every entry twice
  EXPECT_EQ(keys.size(), 7u);

  List k2{"x"}, v2{"y"};
  Settings::LoadList("missing.txt", k2, v2);
  EXPECT_EQ(k2, List{"x"});
  EXPECT_EQ(v2, List{"y"});
}

// A power cut, a disk or another tool damages a few rows: those are left out
// and counted, every other row read, the original copied aside.
TEST_F(ListFilesTest, RowsWithANulOrBytesOutsideUtf8AreLeftOutAndTheRestRead) {
  const char* damaged[] = {
      "caf\xE9",           // Latin-1
      "\xE2\x82 euro",     // cut short
      "\xC0\xAF",          // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
  };
  std::string file = "d\u00e9j\u00e0\t\u212A \U0001F600\n";  // valid text stays
  for (const char* bytes : damaged) file += std::string("titre ") + bytes + "\thttps://a.example/\n";
  file += "nul\tin\0side\n"s + std::string(5000, '\0') + "\n" + "last\tline\n";
  WriteText(Path("l.txt"), file);
  std::vector<std::string> told;
  const Settings::StoreHooks before = Settings::CurrentStoreHooks();
  Settings::StoreHooks hooks = before;
  hooks.filesDamaged = [&](const std::string& m) { told.push_back(m); };
  Settings::SetStoreHooks(hooks);
  testsupport::VirtualClock clock;
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "fr";

  List keys, values;
  Settings::LoadList("l.txt", keys, values);
  EXPECT_EQ(keys, (List{"d\u00e9j\u00e0", "last"}));
  EXPECT_EQ(values, (List{"\u212A \U0001F600", "line"}));
  EXPECT_EQ(ReadText(Path("l.txt.illisible")), file);
  clock.Advance(0);
  EXPECT_EQ(told, List{"Le fichier « l.txt » est endommagé : lignes illisibles laissées de côté : 7. Les autres "
                       "sont gardées, et l'original sous « l.txt.illisible »."});
  // Read again in the same run: nothing more to tell. In a later run, a copy of its own.
  Settings::LoadList("l.txt", keys, values);
  clock.Advance(0);
  EXPECT_EQ(told.size(), 1u);
  Settings::testing::ForgetDamagedFiles();
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  Settings::LoadList("l.txt", keys, values);
  clock.Advance(0);
  EXPECT_EQ(told.back(), "The file “l.txt” is damaged: unreadable lines left out: 7. The others are kept, and the "
                         "original as “l.txt.illisible.2”.");
  EXPECT_EQ(ReadText(Path("l.txt.illisible")), file);
  Settings::SetStoreHooks(before);
  Loc::testing::Reset();
}

TEST_F(ListFilesTest, AFileWithNoReadableRowIsSetAsideAndItsDefaultsUsed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"nul.txt", "\0\0\0\x01home\thttps://a.example/\n"s},  // a NUL byte
      {"utf16.txt", "h\0o\0m\0e\0\t\0"s},
      {"noise.txt", "home\t\xFF\xFE\x80\x81\x82\x83\x84\x85\x86\x87\n"},  // not UTF-8
  };
  for (const Case& c : cases) {
    WriteText(Path(c.name), c.bytes);
    List keys, values;
    Settings::LoadList(c.name, keys, values);
    EXPECT_TRUE(keys.empty()) << c.name;
    fs::path aside = Path(c.name);
    aside += ".illisible";
    EXPECT_EQ(ReadText(aside), c.bytes) << c.name;
    ASSERT_TRUE(Settings::SaveList(c.name, {"home"}, {"https://new.example/"}));
    EXPECT_EQ(ReadText(Path(c.name)), "home\thttps://new.example/\n") << c.name;
    EXPECT_EQ(ReadText(aside), c.bytes) << c.name;
  }
}

TEST_F(ListFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(Settings::SaveList("session.txt", {"onglet"}, {"https://kept.example/"}));
  const std::string old = ReadText(Path("session.txt"));

  // A full disk, as far as this process can tell: writes past 64 bytes fail.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = Settings::SaveList("session.txt", List(20, "onglet"), List(20, "https://a-longer-address.example/"));
  Settings::Browsing().HomeURL = std::string(100, 'h');
  // The settings are written on a worker: their write ends before the limit goes.
  Settings::Save();
  bool settingsWritten = Settings::FlushDataFileWrites();
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(written);
  EXPECT_FALSE(settingsWritten);
  EXPECT_EQ(ReadText(Path("session.txt")), old);
  EXPECT_FALSE(fs::exists(Path("reglages.txt")));
  for (const auto& e : fs::directory_iterator(Settings::DataFolder()))  // no temporary file left behind
    EXPECT_EQ(e.path().filename().string().find(".session"), std::string::npos) << e.path();
}

// A disk that fills up while the program runs: a save that fails keeps its
// change (what the file is read as, tried again until written), and the user
// hears once which files are not saved, and again while they keep failing.
// A file read while the worker still has saves to write is read at once: a save of that very
// file on its way is what it holds, and the saves of others (a large favorites file written
// after each change) are never waited for.
TEST_F(ListFilesTest, AFileIsReadWithoutWaitingForTheSavesOfOthers) {
  WriteText(Path("notes.txt"), "Note\tici\n");
  WriteText(Path("favoris.txt"), "Old\thttps://old.example/\t\n");
  Settings::testing::HoldDataFileWrites(true);  // as a slow disk makes the worker
  ASSERT_TRUE(Settings::WriteDataFileOffLoop("favoris.txt", "New\thttps://new.example/\t\n"));
  ASSERT_TRUE(Settings::WriteDataFileOffLoop("deux.txt", "a\tb\nc\td\n"));
  EXPECT_EQ(Settings::ReadDataFile("notes.txt"), "Note\tici\n");
  EXPECT_EQ(Settings::ReadDataFile("favoris.txt"), "New\thttps://new.example/\t\n");
  EXPECT_EQ(Settings::ReadDataFileLines("deux.txt", 1), "a\tb\n");
  EXPECT_EQ(platform::files::ReadFile(Path("favoris.txt")).data, "Old\thttps://old.example/\t\n");  // the disk as it is
  Settings::testing::HoldDataFileWrites(false);
  EXPECT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(Path("favoris.txt")), "New\thttps://new.example/\t\n");
  EXPECT_EQ(Settings::ReadDataFile("deux.txt"), "a\tb\nc\td\n");
}

TEST_F(ListFilesTest, ASaveOnAFullDiskKeepsItsChangeTellsTheUserAgainWhileItFailsAndIsWrittenOnceThereIsRoom) {
  testsupport::SmallDisk disk(Settings::DataFolder());
  ASSERT_TRUE(disk.Mounted()) << "cannot mount a file system here";
  testsupport::VirtualClock clock;
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "fr";
  const Settings::StoreHooks hooks = Settings::CurrentStoreHooks();
  List told;
  Settings::StoreHooks telling = hooks;
  telling.saveFailed = [&](const std::string& message) { told.push_back(message); };
  Settings::SetStoreHooks(telling);

  Settings::SetSiteZoom("https://old.example/", 1.5);
  ASSERT_TRUE(Settings::WriteDataFileOffLoop("favoris.txt", "Old\thttps://old.example/\t\n"));
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  const std::string zoom = ReadText(Path("zoom-sites.txt"));

  disk.Fill();
  // One store writes on the loop, the other through the worker.
  Settings::SetSiteZoom("https://new.example/", 2);
  Settings::WriteDataFileOffLoop("favoris.txt", "Old\thttps://old.example/\t\nNew\thttps://new.example/\t\n");
  EXPECT_FALSE(Settings::FlushDataFileWrites());
  // The old files stay whole; what the program reads is the change.
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), zoom);
  EXPECT_EQ(ReadText(Path("favoris.txt")), "Old\thttps://old.example/\t\n");
  Settings::LoadSiteZoom();
  EXPECT_EQ(Settings::ZoomForURL("https://new.example/"), 2);
  EXPECT_EQ(Settings::ReadDataFile("favoris.txt"),
            "Old\thttps://old.example/\t\nNew\thttps://new.example/\t\n");
  EXPECT_EQ(Settings::ReadDataFileLastLines("favoris.txt", 1), "New\thttps://new.example/\t\n");
  EXPECT_EQ(Settings::ReadDataFileLines("favoris.txt", 1), "Old\thttps://old.example/\t\n");
  EXPECT_TRUE(told.empty());  // after the event that saved, not inside it
  clock.Advance(0);
  EXPECT_EQ(told, List{"Espace disque insuffisant : ces fichiers n'ont pas pu être enregistrés : zoom-sites.txt, "
                       "favoris.txt."});

  // More saves, of these files and another, and the tries that follow fail as
  // well: nothing more is said in the minute after the message.
  Settings::SetSiteZoom("https://third.example/", 0.5);
  EXPECT_FALSE(Settings::SaveSession({"https://tab.example/"}));
  clock.Advance(10000);
  Settings::FlushDataFileWrites();
  clock.Advance(10000);
  Settings::FlushDataFileWrites();
  EXPECT_EQ(told.size(), 1u);
  // Still failing a minute on: told again, of every file that waits, once a
  // minute, so that a message closed by a key meant for something else never
  // leaves the user thinking them saved.
  clock.Advance(60000);
  Settings::FlushDataFileWrites();
  clock.Advance(0);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told.back(), "Espace disque insuffisant : ces fichiers n'ont pas pu être enregistrés : favoris.txt, "
                         "session.txt, zoom-sites.txt.");

  // Room again: the next try writes what was kept.
  disk.Free();
  clock.Advance(10000);
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(Path("favoris.txt")), "Old\thttps://old.example/\t\nNew\thttps://new.example/\t\n");
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "old.example\t1.5\nnew.example\t2\nthird.example\t0.5\n");
  EXPECT_EQ(ReadText(Path("session.txt")), "onglet\thttps://tab.example/\n");

  // Once written, a file that fails again is told again (here in English).
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  disk.Fill();
  Settings::SetSiteZoom("https://fourth.example/", 3);
  clock.Advance(0);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told.back(), "Not enough disk space: \u201czoom-sites.txt\u201d could not be saved.");
  EXPECT_EQ(Settings::WriteKeptSaves(), "Not enough disk space: \u201czoom-sites.txt\u201d could not be saved.");
  disk.Free();
  EXPECT_EQ(Settings::WriteKeptSaves(), "");
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")),
            "old.example\t1.5\nnew.example\t2\nthird.example\t0.5\nfourth.example\t3\n");
  Settings::SetStoreHooks(hooks);
  Loc::testing::Reset();
}

TEST_F(ListFilesTest, CopiesThatCutSavesLeftAreRemovedAtStartWhenOlderThanTheRun) {
  fs::create_directories(Path("icones"));
  const struct {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {".historique.txt.Ab12Cd", true, true},
      {"icones/.site.test.png.x9Y8z7", true, true},
      {".favoris.txt.QQQQQQ", false, false},  // another program's save on its way
      {".favoris.txt.QQ-QQQ", true, false},   // not a name of ours
      {".verrou", true, false},
      {"favoris.txt", true, false},
  };
  const auto start = fs::file_time_type::clock::now();
  for (const auto& c : cases) {
    WriteText(Path(c.name), "A\thttps://a.example/\n");
    if (c.old) fs::last_write_time(Path(c.name), start - std::chrono::minutes(5));
  }
  const double run_began =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - 60;
  EXPECT_EQ(Settings::RemoveLeftoverCopiesOlderThan(run_began), 2);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
}

}  // namespace
