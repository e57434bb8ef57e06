// The download folder in a process of its own: GLib reads the user's folders
// (~/.config/user-dirs.dirs, from the home of its first use) once per process.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  testsupport::TempHome home_;
};

TEST_F(SettingsTest, DownloadFolderFallsBackToDownloadsThenDesktop) {
  fs::path chosen = home_.Home() / "Chosen";
  fs::create_directories(chosen);
  Settings::Current().DownloadFolderPath = chosen.string();
  EXPECT_EQ(Settings::DownloadFolder(), chosen);

  fs::remove_all(chosen);
  fs::create_directories(home_.Home() / "Downloads");
  EXPECT_EQ(Settings::DownloadFolder(), home_.Home() / "Downloads");

  fs::remove_all(home_.Home() / "Downloads");
  EXPECT_EQ(Settings::DownloadFolder(), home_.Home() / "Desktop");
}

}  // namespace
