#include "devtools/qr_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clipboard.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

class QRWindowTest : public testsupport::DisplayTest {
 protected:
  explicit QRWindowTest(const char* own_screen = nullptr) : DisplayTest(own_screen) {}

  void TearDown() override {
    if (QRPage::Current) QRPage::Current->Close();
    platform::DrainPendingEvents();  // closed cards go on a later turn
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

// Real keys need the focus: a display of the test's own.
class QRWindowKeyTest : public QRWindowTest {
 protected:
  QRWindowKeyTest() : QRWindowTest("800x600x24") {}
};

TEST_F(QRWindowKeyTest, EscapeClosesTheCardAndOtherKeysDoNot) {
  QRWindow* card = Open("https://x.org/", "X");
  // The card is mapped while the loop turns: look for it between turns.
  std::string id;
  ASSERT_TRUE(WaitUntil([&] {
    id = platform::process::Run({"xdotool", "search", "--onlyvisible", "--name", "^" + card->Title() + "$"})
             .out;
    return !id.empty();
  }));
  id = id.substr(0, id.find('\n'));
  ASSERT_TRUE(platform::process::Run({"xdotool", "windowfocus", "--sync", id, "key", "a"}).ok());
  platform::RunLoopUntil([] { return false; }, 200);  // a look for a close that must not come
  EXPECT_EQ(QRPage::Current, card);
  ASSERT_TRUE(platform::process::Run({"xdotool", "windowfocus", "--sync", id, "key", "Escape"}).ok());
  EXPECT_TRUE(WaitUntil([] { return QRPage::Current == nullptr; }));
}

}  // namespace
