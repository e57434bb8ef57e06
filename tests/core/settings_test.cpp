/*
 * Checks how settings travel between memory and reglages.txt, where a row is a key, a TAB, a value
 * and, for some synced settings, a time. A test sets values through the grouped accessors, calls
 * Save, then compares the bytes on disk; or it writes a file and replays a program start with
 * LoadFrom. Settings are shared by the whole process, so a new run is imitated by clearing the
 * Loaded flag. Save leaves the writing to a worker, yet ReadText straight after it has to give the
 * finished file.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/list_files.h"
#include "core/setting_values.h"
#include "core/settings_browsing.h"
#include "core/settings_developer.h"
#include "core/settings_downloads.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/settings_printing.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "core/settings_tabs.h"
#include "core/settings_updates.h"
#include "core/synced_values.h"
#include "platform/files.h"
#include "support/comma_locale.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "webapps/webapps.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;

// The file that a run which changed nothing writes: every key, in order, with its default.
const char* const kDefaultFile =
    "home\t\nengine\tBing\nzoom\t1\nstartup\thome\ndlfolder\t\naskdl\t0\nshowdl\t1\nnotifydl\t1\n"
    "keephist\t1\nfavbar\t1\nua\tsafari\nglass\t0\ntheme\tauto\ntitlebar\t1\ndevmenu\t1\ninspect\t0\n"
    "weather\t0\nntcfg\t\nautoupd\t1\nblockads\t1\nhttpsonly\t0\ntabsleep\t0\nnotifask\t1\n"
    "tabsleepmin\t15\ntoolbar\t\nprhead\t1\nprbg\t0\nsyncfavs\t0\nsyncvault\t0\nsynchist\t0\n"
    "syncnotes\t0\nsyncprefs\t0\napplang\t\nsuggest\t1\nvaultlock\t5\nnosave\t\nlastupd\t0\nskipver\t\n";

// GoogleTest builds a new fixture object for each test, so the TempHome member gives each one its
// own data home, in place before the test body starts. Nothing here sets default values, though
// some tests count on finding them in memory.
class SettingsTest : public ::testing::Test {
 protected:
  // The path is asked for again at each use because the call also brings the folder back if a test
  // has removed it.
  fs::path File() { return Settings::DataFolder() / "reglages.txt"; }
  // Loads the text as the settings file of a new run.
  void LoadFrom(const std::string& text) {
    WriteText(File(), text);
    // Load returns at once while this flag is true, so without clearing it the text just written
    // would be ignored and the test would see the old values.
    Settings::Current().Loaded = false;
    Settings::Load();
  }
  TempHome home_;
};

TEST_F(SettingsTest, DataFolderLivesInThisTestsDataHome) {
  fs::path folder = Settings::DataFolder();
  EXPECT_EQ(folder, home_.DataHome() / "RezuVid");
  EXPECT_TRUE(fs::is_directory(folder));
  // Deleting the folder between two calls shows that DataFolder creates it when it is missing, so
  // a caller can write into the path without making the folder first.
  fs::remove_all(folder);
  EXPECT_TRUE(fs::is_directory(Settings::DataFolder()));  // looked up again, not cached
}

TEST_F(SettingsTest, OlderDataFolderTakesTheNewNameOnlyWhenThereIsNone) {
  // This has to come before the first DataFolder call in the test: that call would create the new
  // folder, and an old one is taken over only while no new one exists.
  WriteText(home_.DataHome() / "NavigateurQelvo/reglages.txt", "home\thttps://old.example\n");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt"), "home\thttps://old.example\n");
  EXPECT_FALSE(fs::exists(home_.DataHome() / "NavigateurQelvo"));

  // Now both folders exist. The old one must stay as it is and the new one must keep its own file,
  // since a second takeover would replace current settings with older ones.
  WriteText(home_.DataHome() / "NavigateurQelvo/reglages.txt", "home\tolder\n");
  Settings::DataFolder();
  EXPECT_EQ(ReadText(home_.DataHome() / "NavigateurQelvo/reglages.txt"), "home\tolder\n");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt"), "home\thttps://old.example\n");
}

TEST_F(SettingsTest, MissingFileKeepsDefaultsAndLoadsOncePerRun) {
  // With no file to read, Load still marks itself as done and leaves the defaults, which the Save
  // below then writes out in full.
  Settings::Load();
  EXPECT_TRUE(Settings::Current().Loaded);
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(File()), kDefaultFile);  // 38 lines, no "winframe"

  // The file changes after the first Load. The second Load sees the flag and reads nothing, so the
  // home address stays empty; values set during a run are not overwritten from disk.
  WriteText(File(), "home\thttps://later.example\n");
  Settings::Load();
  EXPECT_EQ(Settings::Browsing().HomeURL, "");
}

TEST_F(SettingsTest, EveryKeyRoundTripsThroughTheFile) {
  Settings::Browsing().HomeURL = "https://home.example/";
  // An empty engine name differs from the default "Bing", so it shows that an empty field is read
  // back as empty and not replaced by the default.
  Settings::Browsing().EngineName = "";
  Settings::Browsing().DefaultZoom = 1.25;
  Settings::Browsing().Startup = "restore";
  Settings::Downloads().DownloadFolderPath = "/tmp/dl";
  Settings::Downloads().AskWhereToSave = true;
  Settings::Downloads().ShowDownloadsOnStart = false;
  Settings::Downloads().NotifyDownloads = false;
  Settings::Privacy().KeepHistory = false;
  Settings::Look().ShowFavBar = false;
  Settings::Browsing().UserAgentChoice = "custom:Agent 1.0";
  Settings::Look().GlassEffect = true;
  Settings::Look().ThemeMode = "dark";
  Settings::Look().IntegratedTitleBar = false;
  Settings::Developer().ShowDevMenu = false;
  Settings::Developer().AllowInspection = true;
  Settings::Tabs().ShowWeather = true;
  // A TAB or line break inside a value would split its row, so both are written as spaces and the
  // ends are trimmed: this value comes back as "a b c".
  Settings::Tabs().NewTabConfig = "a\tb\nc ";
  Settings::Updates().AutoUpdate = false;
  Settings::Privacy().BlockAds = false;
  Settings::Privacy().HttpsOnly = true;
  Settings::Tabs().TabSleep = true;
  Settings::Privacy().NotifyAsk = false;
  Settings::Tabs().TabSleepMinutes = 42;
  Settings::Look().ToolbarItems = "back,forward";
  Settings::Printing().PrintHeaders = false;
  Settings::Printing().PrintBackgrounds = true;
  for (bool* sync : {&Settings::SyncChoices().SyncFavs, &Settings::SyncChoices().SyncVault, &Settings::SyncChoices().SyncHist,
                     &Settings::SyncChoices().SyncNotes, &Settings::SyncChoices().SyncPrefs})
    *sync = true;
  Settings::Language().AppLanguage = "de";
  Settings::Browsing().SuggestEnabled = false;
  Settings::Privacy().VaultLockMinutes = 600;
  Settings::Privacy().NeverSave = "a.com,b.org";
  Settings::Updates().LastUpdateCheck = 1700000000.5;
  Settings::Updates().SkippedVersion = "1.0.7";
  // A negative left edge is a valid position. Only the size decides whether the frame is written,
  // and both sizes are positive here.
  Settings::Look().WinLeft = -5, Settings::Look().WinTop = 10;
  Settings::Look().WinWidth = 1200, Settings::Look().WinHeight = 800;
  ASSERT_TRUE(Settings::Save());
  std::string written = ReadText(File());
  // The row ends straight after the value. A synced value changed after a load gets a time as
  // third field instead, as the tests that load first show.
  EXPECT_NE(written.find("ntcfg\ta b c\n"), std::string::npos);
  // The expected row is 24 characters long with its line break: 8 for the key, 1 for the TAB, 14
  // for the numbers and 1 for the end. Comparing just the tail also proves that the frame is the
  // last row.
  EXPECT_EQ(written.substr(written.size() - 24), "winframe\t-5,10,1200,800\n");

  // Scramble memory, then read the file back as a new run would.
  Settings::Browsing().HomeURL = Settings::Browsing().Startup = "x";
  // Each scrambled value differs from the one saved, so a check below can pass only if Load has
  // really put the value back. Keep that true when adding a setting here.
  Settings::Browsing().UserAgentChoice = Settings::Privacy().NeverSave = "x";
  Settings::Browsing().DefaultZoom = Settings::Updates().LastUpdateCheck = 2;
  Settings::Tabs().TabSleepMinutes = Settings::Privacy().VaultLockMinutes = 7;
  Settings::Look().WinLeft = Settings::Look().WinWidth = 7;
  Settings::Downloads().AskWhereToSave = Settings::SyncChoices().SyncPrefs = false;
  Settings::Updates().AutoUpdate = Settings::Privacy().KeepHistory = true;
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://home.example/");
  EXPECT_EQ(Settings::Browsing().EngineName, "");
  EXPECT_EQ(Settings::Browsing().DefaultZoom, 1.25);
  EXPECT_EQ(Settings::Browsing().Startup, "restore");
  EXPECT_EQ(Settings::Browsing().UserAgentChoice, "custom:Agent 1.0");
  EXPECT_EQ(Settings::Look().ThemeMode, "dark");
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "a b c");
  EXPECT_TRUE(Settings::Downloads().AskWhereToSave);
  EXPECT_FALSE(Settings::Updates().AutoUpdate);
  EXPECT_FALSE(Settings::Privacy().KeepHistory);
  EXPECT_TRUE(Settings::SyncChoices().SyncPrefs);
  EXPECT_EQ(Settings::Tabs().TabSleepMinutes, 42);
  EXPECT_EQ(Settings::Privacy().VaultLockMinutes, 600);
  EXPECT_EQ(Settings::Privacy().NeverSave, "a.com,b.org");
  EXPECT_EQ(Settings::Updates().LastUpdateCheck, 1700000000.5);
  EXPECT_EQ(Settings::Look().WinLeft, -5);
  EXPECT_EQ(Settings::Look().WinWidth, 1200);
  // Saving what was read writes the same file again.
  ASSERT_TRUE(Settings::Save());
  // Reading must lose nothing that writing needs, and an unchanged value must not gain a time
  // field; otherwise each start and save would alter the file.
  EXPECT_EQ(ReadText(File()), written);
}

// Loads one row at a time and checks the value it leads to. A bad value never stops the load:
// depending on the key it becomes the default, the nearest limit, or is kept as written, as an
// unknown startup word is.
TEST_F(SettingsTest, ReadRulesClampAndMapEveryValue) {
  using Check = std::function<bool()>;
  // Zoom takes 0.3 to 3, both included, and anything else gives 1, even right after a row that
  // loaded 0.3. Minutes are clamped instead: tabsleepmin to 1..240, vaultlock to at least 1, with
  // fractions cut, so 12.9 gives 12 and 0.5 gives 1. Text that is no number counts as 0 there,
  // hence 1. For 1e300 the limit has to be applied before the conversion to int, which C++ leaves
  // undefined for a value that does not fit.
  const struct {
    const char* line;
    // Switches do not share one rule: autoupd is off only for "0", while askdl is on only for "1".
    // An empty showdl therefore gives off although its default is on. The check runs after the
    // load, so it reads the new state.
    Check check;
  } cases[] = {
      {"zoom\t0.25", [] { return Settings::Browsing().DefaultZoom == 1.0; }},
      {"zoom\tabc", [] { return Settings::Browsing().DefaultZoom == 1.0; }},
      {"zoom\t3", [] { return Settings::Browsing().DefaultZoom == 3.0; }},
      {"zoom\t0.3", [] { return Settings::Browsing().DefaultZoom == 0.3; }},
      {"zoom\t3.01", [] { return Settings::Browsing().DefaultZoom == 1.0; }},
      {"zoom\t1.5x", [] { return Settings::Browsing().DefaultZoom == 1.5; }},
      {"tabsleepmin\t500", [] { return Settings::Tabs().TabSleepMinutes == 240; }},
      {"tabsleepmin\t0", [] { return Settings::Tabs().TabSleepMinutes == 1; }},
      {"tabsleepmin\t12.9", [] { return Settings::Tabs().TabSleepMinutes == 12; }},
      {"tabsleepmin\tabc", [] { return Settings::Tabs().TabSleepMinutes == 1; }},
      {"tabsleepmin\t1e300", [] { return Settings::Tabs().TabSleepMinutes == 240; }},
      {"vaultlock\t0", [] { return Settings::Privacy().VaultLockMinutes == 1; }},
      {"vaultlock\t0.5", [] { return Settings::Privacy().VaultLockMinutes == 1; }},
      {"vaultlock\t2.7", [] { return Settings::Privacy().VaultLockMinutes == 2; }},
      {"vaultlock\t600", [] { return Settings::Privacy().VaultLockMinutes == 600; }},
      {"vaultlock\t1e300", [] { return Settings::Privacy().VaultLockMinutes == INT_MAX; }},
      {"autoupd\t", [] { return Settings::Updates().AutoUpdate; }},
      {"autoupd\tno", [] { return Settings::Updates().AutoUpdate; }},
      {"autoupd\t0", [] { return !Settings::Updates().AutoUpdate; }},
      {"askdl\ttrue", [] { return !Settings::Downloads().AskWhereToSave; }},
      {"askdl\t1", [] { return Settings::Downloads().AskWhereToSave; }},
      {"showdl\t", [] { return !Settings::Downloads().ShowDownloadsOnStart; }},
      {"theme\tblue", [] { return Settings::Look().ThemeMode == "auto"; }},
      {"theme\tDark", [] { return Settings::Look().ThemeMode == "Dark"; }},
      {"theme\tlight", [] { return Settings::Look().ThemeMode == "light"; }},
      {"startup\tlater", [] { return Settings::Browsing().Startup == "later"; }},
      {"engine\t", [] { return Settings::Browsing().EngineName.empty(); }},
      {"lastupd\t1700000000.5", [] { return Settings::Updates().LastUpdateCheck == 1700000000.5; }},
  };
  for (const auto& c : cases) {
    // The rows of the table have no line break of their own; it is added here.
    LoadFrom(std::string(c.line) + "\n");
    EXPECT_TRUE(c.check()) << c.line;
  }
}

TEST_F(SettingsTest, JunkLinesAreSkippedAndKeysIgnoreCase) {
  // Lines without a TAB, with an unknown key or with an empty key are passed over. When a key
  // comes twice the later row wins, so "HOME" replaces "home", and its extra field does not become
  // part of the value. The CR before a line break is dropped, and the last row counts even without
  // a line break.
  LoadFrom(
      "\n"
      "no tab on this line\n"
      "home\tfirst\n"
      "unknown\tvalue\n"
      "HOME\tsecond\textra field\n"
      "Engine\tDuckDuckGo\r\n"
      "\tno key\n"
      "favbar\t0");
  EXPECT_EQ(Settings::Browsing().HomeURL, "second");
  EXPECT_EQ(Settings::Browsing().EngineName, "DuckDuckGo");
  EXPECT_FALSE(Settings::Look().ShowFavBar);
}

TEST_F(SettingsTest, WindowFrameNeedsFourFieldsAndAPositiveSize) {
  // Three or five numbers are not a frame, so the row is refused and the width stays 0.
  LoadFrom("winframe\t1,2,3\n");
  EXPECT_EQ(Settings::Look().WinWidth, 0);
  LoadFrom("winframe\t1,2,3,4,5\n");
  EXPECT_EQ(Settings::Look().WinWidth, 0);
  // With four fields each one is read by itself: "abc" becomes 0 and 400.7 is cut to 400. The row
  // is taken, but a width of 0 means there is no usable size.
  LoadFrom("winframe\t10,20,abc,400.7\n");
  EXPECT_EQ(Settings::Look().WinLeft, 10);
  EXPECT_EQ(Settings::Look().WinTop, 20);
  EXPECT_EQ(Settings::Look().WinWidth, 0);
  EXPECT_EQ(Settings::Look().WinHeight, 400);

  // One positive size is not enough: with a width of 0 the whole row is left out, whatever the
  // height.
  Settings::Look().WinWidth = 0;
  Settings::Look().WinHeight = 700;
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(File()).find("winframe"), std::string::npos);
}

TEST_F(SettingsTest, UnreadableFileKeepsDefaultsAndIsPutAsideBeforeTheNextSave) {
  // A folder in the place of the file makes reading fail while the path still exists, which is a
  // different case from a missing file. The inner folder keeps it from being empty and lets the
  // test recognise it later.
  fs::create_directories(File() / "not a file");  // exists, cannot be read as text
  Settings::Load();
  EXPECT_TRUE(Settings::Current().Loaded);
  EXPECT_EQ(Settings::Browsing().EngineName, "Bing");

  Settings::Browsing().HomeURL = "https://new.example";
  ASSERT_TRUE(Settings::Save());
  // Save moves the unreadable thing aside under a new name with its content intact, instead of
  // deleting it to make room for the new file.
  EXPECT_TRUE(fs::is_directory(Settings::DataFolder() / "reglages.txt.illisible" / "not a file"));
  // The home address changed after the load, so its row goes on with a time taken from the running
  // clock. The comparison stops at the TAB before it.
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://new.example\t", 0), 0u);
}

TEST_F(SettingsTest, ADamagedFileKeepsItsReadableRowsAndIsCopiedAsideWithAllItsBytes) {
  std::string binary = "home\thttps://kept.example\nengine\tQwant\n";
  // 37 is odd, so 512 steps pass through each of the 256 byte values exactly twice. The junk thus
  // also holds TABs and line breaks and falls apart into several rows.
  for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37) & 0xFF);  // NUL bytes, invalid UTF-8
  LoadFrom(binary);
  EXPECT_EQ(Settings::Browsing().HomeURL, "https://kept.example");
  EXPECT_EQ(Settings::Browsing().EngineName, "Qwant");
  // The copy is there already, before any save: loading makes it, so the original bytes are kept
  // even if the program ends without saving.
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), binary);

  ASSERT_TRUE(Settings::Save());
  // The save replaces the damaged file by a clean one, but the copy must still hold the first
  // bytes and not the rewritten rows.
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), binary);
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://kept.example\nengine\tQwant\n", 0), 0u);
}

TEST_F(SettingsTest, ARowWithADamagedByteIsLeftOutAndTheRestKept) {
  // The byte E9 followed by a dot is not valid UTF-8. The dot also ends the hex escape; a letter
  // from a to f in its place would be read as part of it.
  const std::string damaged = "home\thttps://caf\xE9.example/\nengine\tQwant\nzoom\t1.5\n";
  LoadFrom(damaged);
  EXPECT_EQ(Settings::Browsing().HomeURL, "");
  EXPECT_EQ(Settings::Browsing().EngineName, "Qwant");
  EXPECT_EQ(Settings::Browsing().DefaultZoom, 1.5);
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), damaged);
  // The row left out at load is written with its default, so from here on the address survives
  // only in the copy.
  EXPECT_EQ(ReadText(File()).rfind("home\t\nengine\tQwant\nzoom\t1.5\n", 0), 0u);
}

// The file is written on a worker: a slow disk never holds the windows up,
// the old file stays whole until the new one replaces it (a kill meanwhile
// keeps it), and a quit's flush writes the last state.
TEST_F(SettingsTest, ASaveHandsTheFileToAWorkerAndTheOldOneStaysWholeUntilReplaced) {
  LoadFrom("home\thttps://old.example\n");
  // Holding the worker fixes the moment at which the disk is looked at. Without it the write might
  // already be done and the check on the old content would depend on timing.
  Settings::testing::HoldDataFileWrites(true);
  Settings::Browsing().HomeURL = "https://new.example";
  // True here means that the text was handed over, not that it is on disk, because the worker is
  // still held.
  ASSERT_TRUE(Settings::Save());
  Settings::Browsing().HomeURL = "https://last.example";
  ASSERT_TRUE(Settings::Save());
  // The disk as it is now, without waiting for the worker.
  EXPECT_EQ(platform::files::ReadFile(File()).data, "home\thttps://old.example\n");
  // The worker is released before the flush, which returns once the last state is written. Two
  // saves were waiting, and the file must end with the second one.
  Settings::testing::HoldDataFileWrites(false);
  EXPECT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://last.example\t", 0), 0u);
}

// A synced setting keeps when it was last set, in a third field that a file
// of an older version lacks: its values count as of no known time.
TEST_F(SettingsTest, ASyncedSettingKeepsWhenItWasSet) {
  // The clock is replaced before anything is saved, so the time put on the row is known. Its half
  // second is dropped: 1700000000.5 is kept as 1700000000.
  testsupport::VirtualClock clock(1700000000.5);
  LoadFrom("home\thttps://old.example\nengine\tQwant\t1600000000\n");
  EXPECT_EQ(Settings::ChangedAt("home"), 0);
  EXPECT_EQ(Settings::ChangedAt("engine"), 1600000000);
  // Assigning a value does not note the time; Save does, when it finds that the value has changed.
  // Until then ChangedAt gives the time known before.
  Settings::Current().HomeURL = "https://new.example";
  EXPECT_EQ(Settings::ChangedAt("home"), 0);  // set, not saved yet
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(Settings::ChangedAt("home"), 1700000000);
  // Only the row that changed gets the new time. The engine keeps the one from the file, or an
  // untouched value would look newer than it is.
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://new.example\t1700000000\nengine\tQwant\t1600000000\n", 0), 0u);
}

TEST_F(SettingsTest, WebAppProcessNeverWritesTheFile) {
  WriteText(File(), "home\tkept\n");
  // This mark belongs to the process and not to the fixture, so it is taken back at the end;
  // otherwise later tests could not save.
  WebApps::testing::SetWebAppProcess(true);
  Settings::Browsing().HomeURL = "https://changed.example";
  Settings::Save();
  EXPECT_EQ(ReadText(File()), "home\tkept\n");
  WebApps::testing::SetWebAppProcess(false);
}

TEST_F(SettingsTest, NumbersIgnoreACommaDecimalLocale) {
  // Gives the name of the locale now in use, or an empty string when there is none, in which case
  // the test is skipped and does not fail.
  std::string locale = testsupport::UseCommaDecimalLocale(home_.Root());
  if (locale.empty()) GTEST_SKIP() << "no German locale, and localedef could not make one";
  Settings::Browsing().DefaultZoom = 1.25;
  Settings::Updates().LastUpdateCheck = 1700000000.5;
  // In such a locale the C printing functions would write "1,25", which the next start under
  // another locale would read wrongly.
  ASSERT_TRUE(Settings::Save());
  std::string written = ReadText(File());
  EXPECT_NE(written.find("zoom\t1.25\n"), std::string::npos) << locale;
  EXPECT_NE(written.find("lastupd\t1700000000.5\n"), std::string::npos) << locale;

  // The reading side has the same trap: strtod under this locale stops at the dot and would turn
  // 2.5 into 2.
  LoadFrom("zoom\t2.5\nlastupd\t1699999999.25\n");
  EXPECT_EQ(Settings::Browsing().DefaultZoom, 2.5);
  EXPECT_EQ(Settings::Updates().LastUpdateCheck, 1699999999.25);
  // The locale holds for the whole process, so it is put back for the tests that follow.
  testsupport::UseClassicLocale();
}

// Each TAB, CR or LF becomes one space of its own and runs are not merged, so two line breaks give
// two spaces. Trimming comes after that, which removes the spaces made from a final CR LF.
TEST(SettingsCleanTest, TabsAndLineBreaksBecomeSpacesAndEndsAreTrimmed) {
  EXPECT_EQ(Settings::Clean("a\tb\r\n"), "a b");
  EXPECT_EQ(Settings::Clean("  padded  "), "padded");
  EXPECT_EQ(Settings::Clean("x\n\ny"), "x  y");
  EXPECT_EQ(Settings::Clean(""), "");
}

}  // namespace
