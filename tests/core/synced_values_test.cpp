/*
 * Checks the text form in which settings are exchanged between machines: ApplySyncedValue takes a
 * key and a text and applies the rules of that key, and SyncedValue gives the current text back.
 * The tests send values in, good and bad, and read the result through the second function. Keys
 * that belong to one machine give an empty text and ignore what arrives. The site zooms travel as
 * a single value that replaces the whole list and is written to its file.
 */
#include "core/synced_values.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/settings_downloads.h"
#include "core/settings_look.h"
#include "core/settings_sync.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;

class SyncedValuesTest : public ::testing::Test {
 protected:
  // Returns what the setting holds afterwards, not what was sent, so a refused value shows up as
  // the old one.
  std::string Applied(const char* key, const char* value) {
    Settings::ApplySyncedValue(key, value);
    return Settings::SyncedValue(key);
  }
  TempHome home_;
};

TEST_F(SyncedValuesTest, IncomingValuesAreCheckedPerKey) {
  // A refused zoom, engine or home keeps the value before it, whereas an unknown startup, ua or
  // theme falls back to home, safari or auto. An empty home is accepted but an empty engine is
  // not, and a home starting with "javascript:" or "data:" is refused. Minutes are clamped as in
  // the file, so 1000 gives 240. Switches again differ: favbar and keephist are on only for "1",
  // while blockads and prhead are off only for "0".
  const struct {
    const char* key;
    const char* before;
    const char* incoming;
    const char* after;
  } cases[] = {
      {"zoom", "1.5", "3.5", "1.5"},         {"zoom", "1.5", "0.3", "0.3"},
      {"zoom", "1.5", "x", "1.5"},           {"engine", "Ecosia", "", "Ecosia"},
      {"home", "https://a.example", "", ""}, {"home", "https://a.example", "javascript:alert(1)", "https://a.example"},
      {"home", "", "data:text/html,x", ""},  {"home", "", "HTTPS://b.example/", "HTTPS://b.example/"},
      {"home", "", "about:blank", "about:blank"}, {"startup", "home", "Restore", "restore"},
      {"startup", "restore", "later", "home"}, {"ua", "chrome", "firefox", "safari"},
      {"ua", "chrome", "iphone", "safari"},  {"ua", "chrome", "custom:x", "safari"},
      {"ua", "safari", "edge", "edge"},      {"theme", "dark", "sepia", "auto"},
      {"theme", "auto", "light", "light"},   {"tabsleepmin", "15", "0", "1"},
      {"tabsleepmin", "15", "1000", "240"},  {"tabsleepmin", "15", "12.9", "12"},
      {"vaultlock", "5", "0", "1"},          {"vaultlock", "5", "2.7", "2"},
      {"favbar", "1", "yes", "0"},           {"blockads", "1", "", "1"},
      {"blockads", "1", "0", "0"},           {"keephist", "1", "true", "0"},
      {"prhead", "0", "x", "1"},             {"ntcfg", "", "a\tb", "a\tb"},
  };
  for (const auto& c : cases) {
    Settings::ApplySyncedValue(c.key, c.before);
    // The starting value must itself be accepted, or the check that follows would compare against
    // a state never reached. Hence the stop here.
    ASSERT_EQ(Settings::SyncedValue(c.key), c.before) << c.key;
    EXPECT_EQ(Applied(c.key, c.incoming), c.after) << c.key << " <- \"" << c.incoming << "\"";
  }
}

TEST_F(SyncedValuesTest, EveryKeyGivesBackWhatItTook) {
  for (const char* key : {"home", "engine", "zoom", "startup", "ua", "theme", "favbar", "weather", "ntcfg",
                          "blockads", "httpsonly", "tabsleep", "notifask", "tabsleepmin", "suggest", "keephist",
                          "vaultlock", "nosave", "toolbar", "askdl", "showdl", "prhead", "prbg"}) {
    std::string value = Settings::SyncedValue(key);
    // Sending a setting its own text must leave it unchanged, otherwise a value would drift a
    // little with each exchange.
    Settings::ApplySyncedValue(key, value);
    EXPECT_EQ(Settings::SyncedValue(key), value) << key;
  }
  EXPECT_EQ(Settings::SyncedValue("ZOOM"), "1");  // keys ignore letter case
}

TEST_F(SyncedValuesTest, LocalKeysHaveNoSyncedValue) {
  Settings::Downloads().DownloadFolderPath = "/somewhere";
  // The list mixes local settings with a key that does not exist: both give an empty text, and the
  // "1" sent to them is dropped without an error.
  for (const char* key : {"dlfolder", "glass", "inspect", "syncprefs", "lastupd", "winframe", "nothing"}) {
    EXPECT_EQ(Settings::SyncedValue(key), "") << key;
    Settings::ApplySyncedValue(key, "1");
  }
  EXPECT_EQ(Settings::Downloads().DownloadFolderPath, "/somewhere");
  EXPECT_FALSE(Settings::Look().GlassEffect);
  EXPECT_FALSE(Settings::SyncChoices().SyncPrefs);
}

TEST_F(SyncedValuesTest, SiteZoomIsReplacedWholeAndWritten) {
  EXPECT_EQ(Settings::SyncedValue("sitezoom"), "");
  // Only the first of the four entries stays: 9 is above the zoom limit, the third has no host and
  // the last has no "=". The host keeps its capital letter.
  Settings::ApplySyncedValue("sitezoom", "A.example=1.2;b.example=9;=1.5;c.example");
  EXPECT_EQ(Settings::Sites().ZoomHosts, std::vector<std::string>{"A.example"});
  EXPECT_EQ(Settings::SyncedValue("sitezoom"), "A.example=1.2");
  fs::path file = Settings::DataFolder() / "zoom-sites.txt";
  EXPECT_EQ(ReadText(file), "A.example\t1.2\n");

  // The list from before is gone, not merged. A host sent twice is kept twice, in the order
  // received.
  Settings::ApplySyncedValue("sitezoom", "a.example=0.8;a.example=2");
  EXPECT_EQ(Settings::SyncedValue("sitezoom"), "a.example=0.8;a.example=2");

  // Hosts come from another machine: a line break or TAB in one must not split the file's lines.
  Settings::ApplySyncedValue("sitezoom", "bad\nhost\t2.5=1.1");
  EXPECT_EQ(ReadText(file), "bad host 2.5\t1.1\n");

  // An empty value is a real one and means no site zooms. The file is emptied rather than deleted.
  Settings::ApplySyncedValue("sitezoom", "");
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(ReadText(file), "");
}

}  // namespace
