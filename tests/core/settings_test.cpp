#include "core/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/list_files.h"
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

class SettingsTest : public ::testing::Test {
 protected:
  fs::path File() { return Settings::DataFolder() / "reglages.txt"; }
  // Loads the text as the settings file of a new run.
  void LoadFrom(const std::string& text) {
    WriteText(File(), text);
    Settings::Current().Loaded = false;
    Settings::Load();
  }
  TempHome home_;
};

TEST_F(SettingsTest, DataFolderLivesInThisTestsDataHome) {
  fs::path folder = Settings::DataFolder();
  EXPECT_EQ(folder, home_.DataHome() / "RezuVid");
  EXPECT_TRUE(fs::is_directory(folder));
  fs::remove_all(folder);
  EXPECT_TRUE(fs::is_directory(Settings::DataFolder()));  // looked up again, not cached
}

TEST_F(SettingsTest, OlderDataFolderTakesTheNewNameOnlyWhenThereIsNone) {
  WriteText(home_.DataHome() / "NavigateurQelvo/reglages.txt", "home\thttps://old.example\n");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt"), "home\thttps://old.example\n");
  EXPECT_FALSE(fs::exists(home_.DataHome() / "NavigateurQelvo"));

  WriteText(home_.DataHome() / "NavigateurQelvo/reglages.txt", "home\tolder\n");
  Settings::DataFolder();
  EXPECT_EQ(ReadText(home_.DataHome() / "NavigateurQelvo/reglages.txt"), "home\tolder\n");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt"), "home\thttps://old.example\n");
}

TEST_F(SettingsTest, MissingFileKeepsDefaultsAndLoadsOncePerRun) {
  Settings::Load();
  EXPECT_TRUE(Settings::Current().Loaded);
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(File()), kDefaultFile);  // 38 lines, no "winframe"

  WriteText(File(), "home\thttps://later.example\n");
  Settings::Load();
  EXPECT_EQ(Settings::Current().HomeURL, "");
}

TEST_F(SettingsTest, EveryKeyRoundTripsThroughTheFile) {
  Settings::Current().HomeURL = "https://home.example/";
  Settings::Current().EngineName = "";
  Settings::Current().DefaultZoom = 1.25;
  Settings::Current().Startup = "restore";
  Settings::Current().DownloadFolderPath = "/tmp/dl";
  Settings::Current().AskWhereToSave = true;
  Settings::Current().ShowDownloadsOnStart = false;
  Settings::Current().NotifyDownloads = false;
  Settings::Current().KeepHistory = false;
  Settings::Current().ShowFavBar = false;
  Settings::Current().UserAgentChoice = "custom:Agent 1.0";
  Settings::Current().GlassEffect = true;
  Settings::Current().ThemeMode = "dark";
  Settings::Current().IntegratedTitleBar = false;
  Settings::Current().ShowDevMenu = false;
  Settings::Current().AllowInspection = true;
  Settings::Current().ShowWeather = true;
  Settings::Current().NewTabConfig = "a\tb\nc ";
  Settings::Current().AutoUpdate = false;
  Settings::Current().BlockAds = false;
  Settings::Current().HttpsOnly = true;
  Settings::Current().TabSleep = true;
  Settings::Current().NotifyAsk = false;
  Settings::Current().TabSleepMinutes = 42;
  Settings::Current().ToolbarItems = "back,forward";
  Settings::Current().PrintHeaders = false;
  Settings::Current().PrintBackgrounds = true;
  for (bool* sync : {&Settings::Current().SyncFavs, &Settings::Current().SyncVault, &Settings::Current().SyncHist,
                     &Settings::Current().SyncNotes, &Settings::Current().SyncPrefs})
    *sync = true;
  Settings::Current().AppLanguage = "de";
  Settings::Current().SuggestEnabled = false;
  Settings::Current().VaultLockMinutes = 600;
  Settings::Current().NeverSave = "a.com,b.org";
  Settings::Current().LastUpdateCheck = 1700000000.5;
  Settings::Current().SkippedVersion = "1.0.7";
  Settings::Current().WinLeft = -5, Settings::Current().WinTop = 10;
  Settings::Current().WinWidth = 1200, Settings::Current().WinHeight = 800;
  ASSERT_TRUE(Settings::Save());
  std::string written = ReadText(File());
  EXPECT_NE(written.find("ntcfg\ta b c\n"), std::string::npos);
  EXPECT_EQ(written.substr(written.size() - 24), "winframe\t-5,10,1200,800\n");

  // Scramble memory, then read the file back as a new run would.
  Settings::Current().HomeURL = Settings::Current().Startup = "x";
  Settings::Current().UserAgentChoice = Settings::Current().NeverSave = "x";
  Settings::Current().DefaultZoom = Settings::Current().LastUpdateCheck = 2;
  Settings::Current().TabSleepMinutes = Settings::Current().VaultLockMinutes = 7;
  Settings::Current().WinLeft = Settings::Current().WinWidth = 7;
  Settings::Current().AskWhereToSave = Settings::Current().SyncPrefs = false;
  Settings::Current().AutoUpdate = Settings::Current().KeepHistory = true;
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::Current().HomeURL, "https://home.example/");
  EXPECT_EQ(Settings::Current().EngineName, "");
  EXPECT_EQ(Settings::Current().DefaultZoom, 1.25);
  EXPECT_EQ(Settings::Current().Startup, "restore");
  EXPECT_EQ(Settings::Current().UserAgentChoice, "custom:Agent 1.0");
  EXPECT_EQ(Settings::Current().ThemeMode, "dark");
  EXPECT_EQ(Settings::Current().NewTabConfig, "a b c");
  EXPECT_TRUE(Settings::Current().AskWhereToSave);
  EXPECT_FALSE(Settings::Current().AutoUpdate);
  EXPECT_FALSE(Settings::Current().KeepHistory);
  EXPECT_TRUE(Settings::Current().SyncPrefs);
  EXPECT_EQ(Settings::Current().TabSleepMinutes, 42);
  EXPECT_EQ(Settings::Current().VaultLockMinutes, 600);
  EXPECT_EQ(Settings::Current().NeverSave, "a.com,b.org");
  EXPECT_EQ(Settings::Current().LastUpdateCheck, 1700000000.5);
  EXPECT_EQ(Settings::Current().WinLeft, -5);
  EXPECT_EQ(Settings::Current().WinWidth, 1200);
  // Saving what was read writes the same file again.
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(File()), written);
}

TEST_F(SettingsTest, ReadRulesClampAndMapEveryValue) {
  using Check = std::function<bool()>;
  const struct {
    const char* line;
    Check check;
  } cases[] = {
      {"zoom\t0.25", [] { return Settings::Current().DefaultZoom == 1.0; }},
      {"zoom\tabc", [] { return Settings::Current().DefaultZoom == 1.0; }},
      {"zoom\t3", [] { return Settings::Current().DefaultZoom == 3.0; }},
      {"zoom\t0.3", [] { return Settings::Current().DefaultZoom == 0.3; }},
      {"zoom\t3.01", [] { return Settings::Current().DefaultZoom == 1.0; }},
      {"zoom\t1.5x", [] { return Settings::Current().DefaultZoom == 1.5; }},
      {"tabsleepmin\t500", [] { return Settings::Current().TabSleepMinutes == 240; }},
      {"tabsleepmin\t0", [] { return Settings::Current().TabSleepMinutes == 1; }},
      {"tabsleepmin\t12.9", [] { return Settings::Current().TabSleepMinutes == 12; }},
      {"tabsleepmin\tabc", [] { return Settings::Current().TabSleepMinutes == 1; }},
      {"tabsleepmin\t1e300", [] { return Settings::Current().TabSleepMinutes == 240; }},
      {"vaultlock\t0", [] { return Settings::Current().VaultLockMinutes == 1; }},
      {"vaultlock\t0.5", [] { return Settings::Current().VaultLockMinutes == 1; }},
      {"vaultlock\t2.7", [] { return Settings::Current().VaultLockMinutes == 2; }},
      {"vaultlock\t600", [] { return Settings::Current().VaultLockMinutes == 600; }},
      {"vaultlock\t1e300", [] { return Settings::Current().VaultLockMinutes == INT_MAX; }},
      {"autoupd\t", [] { return Settings::Current().AutoUpdate; }},
      {"autoupd\tno", [] { return Settings::Current().AutoUpdate; }},
      {"autoupd\t0", [] { return !Settings::Current().AutoUpdate; }},
      {"askdl\ttrue", [] { return !Settings::Current().AskWhereToSave; }},
      {"askdl\t1", [] { return Settings::Current().AskWhereToSave; }},
      {"showdl\t", [] { return !Settings::Current().ShowDownloadsOnStart; }},
      {"theme\tblue", [] { return Settings::Current().ThemeMode == "auto"; }},
      {"theme\tDark", [] { return Settings::Current().ThemeMode == "Dark"; }},
      {"theme\tlight", [] { return Settings::Current().ThemeMode == "light"; }},
      {"startup\tlater", [] { return Settings::Current().Startup == "later"; }},
      {"engine\t", [] { return Settings::Current().EngineName.empty(); }},
      {"lastupd\t1700000000.5", [] { return Settings::Current().LastUpdateCheck == 1700000000.5; }},
  };
  for (const auto& c : cases) {
    LoadFrom(std::string(c.line) + "\n");
    EXPECT_TRUE(c.check()) << c.line;
  }
}

TEST_F(SettingsTest, JunkLinesAreSkippedAndKeysIgnoreCase) {
  LoadFrom(
      "\n"
      "no tab on this line\n"
      "home\tfirst\n"
      "unknown\tvalue\n"
      "HOME\tsecond\textra field\n"
      "Engine\tDuckDuckGo\r\n"
      "\tno key\n"
      "favbar\t0");
  EXPECT_EQ(Settings::Current().HomeURL, "second");
  EXPECT_EQ(Settings::Current().EngineName, "DuckDuckGo");
  EXPECT_FALSE(Settings::Current().ShowFavBar);
}

TEST_F(SettingsTest, WindowFrameNeedsFourFieldsAndAPositiveSize) {
  LoadFrom("winframe\t1,2,3\n");
  EXPECT_EQ(Settings::Current().WinWidth, 0);
  LoadFrom("winframe\t1,2,3,4,5\n");
  EXPECT_EQ(Settings::Current().WinWidth, 0);
  LoadFrom("winframe\t10,20,abc,400.7\n");
  EXPECT_EQ(Settings::Current().WinLeft, 10);
  EXPECT_EQ(Settings::Current().WinTop, 20);
  EXPECT_EQ(Settings::Current().WinWidth, 0);
  EXPECT_EQ(Settings::Current().WinHeight, 400);

  Settings::Current().WinWidth = 0;
  Settings::Current().WinHeight = 700;
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(File()).find("winframe"), std::string::npos);
}

TEST_F(SettingsTest, UnreadableFileKeepsDefaultsAndIsPutAsideBeforeTheNextSave) {
  fs::create_directories(File() / "not a file");  // exists, cannot be read as text
  Settings::Load();
  EXPECT_TRUE(Settings::Current().Loaded);
  EXPECT_EQ(Settings::Current().EngineName, "Bing");

  Settings::Current().HomeURL = "https://new.example";
  ASSERT_TRUE(Settings::Save());
  EXPECT_TRUE(fs::is_directory(Settings::DataFolder() / "reglages.txt.illisible" / "not a file"));
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://new.example\t", 0), 0u);
}

TEST_F(SettingsTest, ADamagedFileKeepsItsReadableRowsAndIsCopiedAsideWithAllItsBytes) {
  std::string binary = "home\thttps://kept.example\nengine\tQwant\n";
  for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37) & 0xFF);  // NUL bytes, invalid UTF-8
  LoadFrom(binary);
  EXPECT_EQ(Settings::Current().HomeURL, "https://kept.example");
  EXPECT_EQ(Settings::Current().EngineName, "Qwant");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), binary);

  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), binary);
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://kept.example\nengine\tQwant\n", 0), 0u);
}

TEST_F(SettingsTest, ARowWithADamagedByteIsLeftOutAndTheRestKept) {
  const std::string damaged = "home\thttps://caf\xE9.example/\nengine\tQwant\nzoom\t1.5\n";
  LoadFrom(damaged);
  EXPECT_EQ(Settings::Current().HomeURL, "");
  EXPECT_EQ(Settings::Current().EngineName, "Qwant");
  EXPECT_EQ(Settings::Current().DefaultZoom, 1.5);
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(ReadText(Settings::DataFolder() / "reglages.txt.illisible"), damaged);
  EXPECT_EQ(ReadText(File()).rfind("home\t\nengine\tQwant\nzoom\t1.5\n", 0), 0u);
}

// The file is written on a worker: a slow disk never holds the windows up,
// the old file stays whole until the new one replaces it (a kill meanwhile
// keeps it), and a quit's flush writes the last state.
TEST_F(SettingsTest, ASaveHandsTheFileToAWorkerAndTheOldOneStaysWholeUntilReplaced) {
  LoadFrom("home\thttps://old.example\n");
  Settings::testing::HoldDataFileWrites(true);
  Settings::Current().HomeURL = "https://new.example";
  ASSERT_TRUE(Settings::Save());
  Settings::Current().HomeURL = "https://last.example";
  ASSERT_TRUE(Settings::Save());
  // The disk as it is now, without waiting for the worker.
  EXPECT_EQ(platform::files::ReadFile(File()).data, "home\thttps://old.example\n");
  Settings::testing::HoldDataFileWrites(false);
  EXPECT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://last.example\t", 0), 0u);
}

// A synced setting keeps when it was last set, in a third field that a file
// of an older version lacks: its values count as of no known time.
TEST_F(SettingsTest, ASyncedSettingKeepsWhenItWasSet) {
  testsupport::VirtualClock clock(1700000000.5);
  LoadFrom("home\thttps://old.example\nengine\tQwant\t1600000000\n");
  EXPECT_EQ(Settings::ChangedAt("home"), 0);
  EXPECT_EQ(Settings::ChangedAt("engine"), 1600000000);
  Settings::Current().HomeURL = "https://new.example";
  EXPECT_EQ(Settings::ChangedAt("home"), 0);  // set, not saved yet
  ASSERT_TRUE(Settings::Save());
  EXPECT_EQ(Settings::ChangedAt("home"), 1700000000);
  EXPECT_EQ(ReadText(File()).rfind("home\thttps://new.example\t1700000000\nengine\tQwant\t1600000000\n", 0), 0u);
}

TEST_F(SettingsTest, WebAppProcessNeverWritesTheFile) {
  WriteText(File(), "home\tkept\n");
  WebApps::testing::SetWebAppProcess(true);
  Settings::Current().HomeURL = "https://changed.example";
  Settings::Save();
  EXPECT_EQ(ReadText(File()), "home\tkept\n");
  WebApps::testing::SetWebAppProcess(false);
}

TEST_F(SettingsTest, NumbersIgnoreACommaDecimalLocale) {
  std::string locale = testsupport::UseCommaDecimalLocale(home_.Root());
  if (locale.empty()) GTEST_SKIP() << "no German locale, and localedef could not make one";
  Settings::Current().DefaultZoom = 1.25;
  Settings::Current().LastUpdateCheck = 1700000000.5;
  ASSERT_TRUE(Settings::Save());
  std::string written = ReadText(File());
  EXPECT_NE(written.find("zoom\t1.25\n"), std::string::npos) << locale;
  EXPECT_NE(written.find("lastupd\t1700000000.5\n"), std::string::npos) << locale;

  LoadFrom("zoom\t2.5\nlastupd\t1699999999.25\n");
  EXPECT_EQ(Settings::Current().DefaultZoom, 2.5);
  EXPECT_EQ(Settings::Current().LastUpdateCheck, 1699999999.25);
  testsupport::UseClassicLocale();
}

TEST(SettingsCleanTest, TabsAndLineBreaksBecomeSpacesAndEndsAreTrimmed) {
  EXPECT_EQ(Settings::Clean("a\tb\r\n"), "a b");
  EXPECT_EQ(Settings::Clean("  padded  "), "padded");
  EXPECT_EQ(Settings::Clean("x\n\ny"), "x  y");
  EXPECT_EQ(Settings::Clean(""), "");
}

}  // namespace
