// Showing a downloaded file: through the desktop's file manager service, else its folder.
#include "platform/file_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/display.h"

namespace {

class FileManagerTest : public testsupport::DisplayTest {
 protected:
  void TearDown() override {
    platform::testing::SetShowFolderHook(nullptr);
    DisplayTest::TearDown();
  }
};

TEST_F(FileManagerTest, WithoutAFileManagerServiceTheFileIsShownThroughItsFolder) {
  // The test's own session bus has no FileManager1 service.
  const std::filesystem::path folder = home_.Home() / "Téléchargements";
  std::filesystem::create_directories(folder);
  std::vector<std::string> opened;
  platform::testing::SetShowFolderHook([&](const std::filesystem::path& f) {
    opened.push_back(f.string());
    return true;
  });
  platform::ShowFile(folder / "rapport.pdf");
  ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{folder.string()});
}

}  // namespace
