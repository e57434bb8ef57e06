// The QR card over a browser window under real keys: its page shows the code,
// the title and the address as text, "Copier le lien" copies the address and
// turns the hint green, Escape closes the card and deletes its page.
#include "devtools/qr_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devtools/qr_code.h"
#include "devtools/qr_page.h"
#include "devtools/qr_view.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "support/window_watch.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;
using testsupport::Response;

class QRWindowInputTest : public testsupport::MainWindowFixture {
 protected:
  void TearDown() override {
    if (QRPage::Current) QRPage::Current->Close();
    MainWindowFixture::TearDown();
  }
  static std::string Page(const std::string& script) { return RunScriptText(*QRPage::Current->View(), script); }
  void Activate(platform::Window& window) {
    ASSERT_TRUE(WaitUntil([&] {
      if (!window.IsActive()) window.Present();
      return window.IsActive();
    }));
  }
};

TEST_F(QRWindowInputTest, CopyTurnsTheHintGreenAndEscapeClosesTheCard) {
  const std::string path = "/a";
  server_.Route("/a", Response{.body = "<!doctype html><title>Tom &amp; \"Jerry\" <i></title><p>a"});
  MainWindow* window = Open(server_.URL(path));
  WaitLoaded(window, server_.URL(path));
  window->HandleMenu("qr");
  QRWindow* card = QRPage::Current;
  ASSERT_NE(card, nullptr);
  const testsupport::WindowWatch watch(card);
  clock_.Advance(1);  // the page is written and loaded
  ASSERT_TRUE(WaitUntil([&] { return Page("document.readyState") == "complete" && Page("typeof cmd") == "function"; }));
  EXPECT_EQ(Page("document.getElementById('t').textContent"), "Tom & \"Jerry\" <i>");
  EXPECT_EQ(Page("document.getElementById('u').textContent"), server_.URL(path));
  EXPECT_EQ(Page("document.querySelectorAll('#t *, #u *').length"), "0");
  const auto code = QRCode::Encode(server_.URL(path));
  ASSERT_TRUE(code);
  ASSERT_TRUE(WaitUntil([&] { return Page("String(document.getElementById('img').naturalWidth)") ==
                                     std::to_string(code->size); }));

  platform::clipboard::SetText("before");
  Page("document.getElementById('copy').click(); 1");
  ASSERT_TRUE(WaitUntil([&] { return card->Waiting() > 0; }));
  clock_.Advance(1);
  EXPECT_EQ(platform::clipboard::testing::Text(), server_.URL(path));
  EXPECT_EQ(Page("document.getElementById('ok').textContent"), "Lien copié.");
  EXPECT_EQ(Page("getComputedStyle(document.getElementById('ok')).color"), "rgb(19, 107, 44)");
  EXPECT_FALSE(watch.Closed());

  Activate(*card);
  clock_.Advance(500);  // the page takes the keyboard
  ASSERT_TRUE(WaitUntil([&] { return card->View()->HasFocus(); }));
  const std::filesystem::path file = platform::files::TempFolder() / QRPage::kFileName;
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return watch.Closed();
  }));
  EXPECT_EQ(QRPage::Current, nullptr);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
