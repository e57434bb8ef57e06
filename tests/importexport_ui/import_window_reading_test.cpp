// A large bookmark file read from the import window: the loop keeps turning
// while it is read, and the window may even close meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "importexport/importer.h"
#include "importexport_ui/import_window.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "support/display.h"

namespace {

class ImportWindowReading : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Settings::Load();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::AppLanguage = "fr";
    // Enough markup for the reader to let the loop turn several times.
    std::string html = "<DL><p>\n";
    for (int i = 0; i < 60000; ++i)
      html += "<DT><A HREF=\"https://site.test/" + std::to_string(i) + "\" ADD_DATE=\"1\">Page " +
              std::to_string(i) + "</A>\n";
    file_ = (home_.Root() / "big.html").string();
    testsupport::WriteText(file_, html + "</DL>\n");
    platform::dialogs::testing::SetChooseFileHook([this] { return std::optional<std::string>(file_); });
  }
  void TearDown() override {
    Loc::testing::Reset();
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    WaitUntil([] { return false; }, 50);
    DisplayTest::TearDown();
  }

  std::string file_;
};

TEST_F(ImportWindowReading, TheLoopTurnsWhileALargeFileIsRead) {
  ImportWindow* w = ImportWindow::MakeAndShow();
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  bool turned = false;
  platform::CallLater(0, [&] {
    turned = true;
    // A second import asked meanwhile waits for the first to end.
    w->ImportRow(static_cast<int>(w->Sources.size()));
    EXPECT_FALSE(w->ImportButton.IsEnabled());
  });
  w->ImportRow(static_cast<int>(w->Sources.size()));
  EXPECT_TRUE(turned);
  EXPECT_EQ(w->Counts.favorites_added, 60000);
  EXPECT_EQ(Settings::FavURLs.size(), 60000u);
  EXPECT_NE(w->ResultLabel.Text().find("60000 favoris ajoutés"), std::string::npos);
  EXPECT_TRUE(w->ImportButton.IsEnabled());
}

TEST_F(ImportWindowReading, AWindowClosedWhileItReadsMergesAndGoesAfterwards) {
  ImportWindow* w = ImportWindow::MakeAndShow();
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  platform::CallLater(0, [&] { w->Close(); });
  w->ImportRow(static_cast<int>(w->Sources.size()));
  EXPECT_EQ(Settings::FavURLs.size(), 60000u);
  EXPECT_TRUE(WaitUntil([] { return platform::OpenWindows().empty(); }));
}

}  // namespace
