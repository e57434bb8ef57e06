/*
 * Checks when the stores call the hooks they are given: after loading, after writing settings or
 * history, and after clearing the history. The fixture installs hooks that add a line to a shared
 * list, and the tests compare that list with the expected calls in order. A further hook answers
 * whether this run is a web app, which stops both stores from writing.
 */
#include "core/store_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/site_lists.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WriteText;
using List = std::vector<std::string>;

// Stand-in hooks that note what the stores tell them, and whether the file
// they have just written is there at that moment.
class StoreHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks in use are kept and put back in TearDown, because the new ones capture this
    // fixture and must not be called once it is gone.
    kept_ = Settings::CurrentStoreHooks();
    Settings::SetStoreHooks({
        .isWebAppProcess = [this] { return web_app_; },
        .loaded = [this] { told_.push_back("loaded, history read: " + std::to_string(Settings::History().URLs().size())); },
        .settingsWritten = [this] { told_.push_back("settings" + Seen()); },
        .historyWritten = [this] { told_.push_back("history" + Seen()); },
        .historyCleared = [this] { told_.push_back("cleared, www list gone: " + std::to_string(!Has("sites-www.txt"))); },
    });
  }
  void TearDown() override { Settings::SetStoreHooks(kept_); }

  bool Has(const std::string& name) { return fs::exists(Settings::DataFolder() / name); }
  // Gives an empty text when nothing is watched or the file is already there. Otherwise it adds "
  // before" and the name, so an early call shows up in the list.
  std::string Seen() { return watched_.empty() || Has(watched_) ? "" : " before " + watched_; }

  testsupport::TempHome home_;
  Settings::StoreHooks kept_;
  bool web_app_ = false;
  std::string watched_;
  List told_;
};

TEST_F(StoreHooksTest, EachStoreTellsItsHookOnceItsFileIsWritten) {
  const struct {
    const char* file;
    void (*write)();
    List told;
  } cases[] = {
      // Handed to a worker, the settings tell their hook without waiting for a slow disk.
      {"reglages.txt",
       [] {
         // Holding the worker makes sure that the file is still missing when the hook runs;
         // without it the result would depend on how fast the disk is.
         Settings::testing::HoldDataFileWrites(true);
         Settings::Save();
         Settings::testing::HoldDataFileWrites(false);
       },
       {"settings before reglages.txt"}},
      {"historique.txt", [] { Settings::History().SaveFile(); }, {"history"}},
      {"zoom-sites.txt", [] { Settings::SaveSiteZoomFile(); }, {"settings"}},
      {"historique.txt", [] { Settings::History().Clear(); }, {"history", "settings", "cleared, www list gone: 1"}},
  };
  for (const auto& c : cases) {
    // An older copy would make the file look written, so it goes before each case.
    fs::remove(Settings::DataFolder() / c.file);
    Settings::WwwOnlyAdd("bare.example");
    told_.clear();
    watched_ = c.file;
    c.write();
    EXPECT_EQ(told_, c.told) << c.file;
  }
}

TEST_F(StoreHooksTest, LoadTellsItsHookLastOnce) {
  // One visit on disk and a count of 1 in the hook prove that the history is read before the hook
  // is told. The second Load adds no line.
  WriteText(Settings::DataFolder() / "historique.txt", "A\thttps://a.example/\n");
  Settings::Current().Loaded = false;
  Settings::Load();
  Settings::Load();
  EXPECT_EQ(told_, List{"loaded, history read: 1"});
}

TEST_F(StoreHooksTest, AWebAppRunWritesNeitherSettingsNorHistoryAndTellsNobody) {
  web_app_ = true;
  // The history is given an entry, so the missing file cannot be explained by there being nothing
  // to write.
  Settings::History().EditURLs() = {"https://a.example/"};
  Settings::History().EditTitles() = {"A"};
  Settings::Save();
  Settings::History().SaveFile();
  EXPECT_FALSE(Has("reglages.txt"));
  EXPECT_FALSE(Has("historique.txt"));
  EXPECT_TRUE(told_.empty());
}

TEST_F(StoreHooksTest, WithoutHooksTheStoresWorkAlone) {
  // Here no callback is set, so the stores have to do without each of them. With nobody to say
  // whether this is a web app, they write their files as usual.
  Settings::SetStoreHooks({});
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_TRUE(Settings::Save());
  EXPECT_TRUE(Settings::History().SaveFile());
  Settings::History().Clear();
  EXPECT_TRUE(Has("reglages.txt"));
  EXPECT_TRUE(Has("historique.txt"));
}

}  // namespace
