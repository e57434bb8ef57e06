// The download folder in a process of its own: GLib reads the user's folders
// (~/.config/user-dirs.dirs, from the home of its first use) once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/settings_downloads.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "prefs/prefs_page.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

class DownloadFolderTest : public ::testing::Test {
 protected:
  // The settings and the download list belong to the process and outlive a test, so each one
  // starts from no chosen folder, no question about where to save and an empty list.
  void SetUp() override {
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().DownloadFolderPath.clear();
    DownloadManager::Items().clear();
  }
  void TearDown() override { DownloadManager::Items().clear(); }
  // The folder the Downloads pane shows, as its state gives it.
  static std::string Shown() {
    // Cuts the path out of the page's state text: folder:'/tmp/h/Downloads' gives
    // /tmp/h/Downloads. The value ends at the next single quote, so the test's paths must not
    // contain one. A state without the key gives "".
    const std::string state = PrefsPage::StateJS("", false);
    const std::string key = "folder:'";
    const std::size_t at = state.find(key);
    if (at == std::string::npos) return "";
    return state.substr(at + key.size(), state.find('\'', at + key.size()) - at - key.size());
  }
  testsupport::TempHome home_;
};

TEST_F(DownloadFolderTest, ThePaneShowsTheFolderADownloadGoesTo) {
  for (const bool has_downloads : {false, true}) {
    SCOPED_TRACE(has_downloads ? "with ~/Downloads" : "on a fresh home");
    // Both cases share one home, and the first leaves a saved file behind, so the folder is
    // removed before each.
    fs::remove_all(home_.Home() / "Downloads");
    if (has_downloads) fs::create_directories(home_.Home() / "Downloads");
    // Read before the download, since saving may create the folder and so hide a pane that showed
    // another place until then.
    const std::string shown = Shown();
    DownloadManager::SaveBytes("notes.txt", "text/plain", "saved");
    EXPECT_EQ(shown, (home_.Home() / "Downloads").string());
    EXPECT_TRUE(platform::files::Exists(fs::path(shown) / "notes.txt"));
  }
}

TEST_F(DownloadFolderTest, AChosenFolderHoldsWhileItExists) {
  const fs::path chosen = home_.Home() / "Chosen";
  fs::create_directories(chosen);
  Settings::Downloads().DownloadFolderPath = chosen.string();
  EXPECT_EQ(Shown(), chosen.string());
  EXPECT_EQ(DownloadManager::Folder(), chosen);

  // The setting still names the removed folder. The pane and the manager must both fall back to
  // Downloads, or the pane would show a place that downloads do not go to.
  fs::remove_all(chosen);
  EXPECT_EQ(Shown(), (home_.Home() / "Downloads").string());
  EXPECT_EQ(DownloadManager::Folder(), home_.Home() / "Downloads");
}

}  // namespace
