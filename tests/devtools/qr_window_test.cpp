#include "devtools/qr_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clipboard.h"
#include "platform/loop.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

class QRWindowTest : public testsupport::DisplayTest {
 protected:
  void TearDown() override {
    if (QRPage::Current) QRPage::Current->Close();
    platform::RunLoopUntil([] { return false; }, 50);  // closed cards go on a later turn
    DisplayTest::TearDown();
  }

  static QRWindow* Open(const std::string& url, const std::string& title) {
    if (QRPage::Current) QRPage::Current->Close();
    QRWindow* card = QRWindow::Make();
    card->PageURL = url;
    card->PageTitle = title;
    card->Show();
    return card;
  }
};

TEST_F(QRWindowTest, ThePageCommandsCopyTheAddressAndCloseTheCard) {
  QRWindow* first = Open("https://x.org/a'b\"<c>", " ");
  EXPECT_EQ(QRPage::Current, first);
  EXPECT_EQ(first->Heading(), "https://x.org/a'b\"<c>");  // no title: the address twice
  first->RunCommand("COPY");
  first->RunCommand("open");  // other commands are ignored
  EXPECT_TRUE(first->Copied());
  EXPECT_FALSE(first->IsClosed());
  EXPECT_EQ(platform::clipboard::testing::Text(), "https://x.org/a'b\"<c>");

  QRWindow* second = Open("https://y.org/", "Y");
  const auto open = platform::OpenWindows();  // a new card replaces the open one
  EXPECT_EQ(std::count(open.begin(), open.end(), first), 0);
  EXPECT_EQ(QRPage::Current, second);
  EXPECT_EQ(second->Heading(), "Y");
  second->RunCommand("close");
  EXPECT_TRUE(second->IsClosed());
  EXPECT_EQ(QRPage::Current, nullptr);
}

}  // namespace
