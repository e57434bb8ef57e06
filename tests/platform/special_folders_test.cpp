// The folders of this run, in a process of its own: GLib reads the user's
// folders (~/.config/user-dirs.dirs, from the home of its first use) once per process.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using testsupport::TempHome;
using testsupport::WriteText;

TEST(FilesTest, FoldersComeFromTheEnvironmentOfThisRun) {
  TempHome home;
  EXPECT_EQ(files::DataRoot(), home.DataHome());
  EXPECT_EQ(files::HomeFolder(), home.Home());
  fs::path tmp = files::TempFolder();
  EXPECT_EQ(tmp, home.RuntimeDir() / "rezuvid");
  struct stat st {};
  ASSERT_EQ(stat(tmp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(files::DownloadsFolder(), home.Home() / "Downloads");

  WriteText(home.Home() / ".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
  EXPECT_EQ(files::DownloadsFolder(), home.Home() / "Telechargements");
}

}  // namespace
