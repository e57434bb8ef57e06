// A page window on a real display: it loads its own page file, refuses every
// other navigation and runs its page's commands one per turn, in order.
#include "pages/page_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/own_page.h"
#include "core/page_file.h"
#include "platform/files.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/window_watch.h"

namespace {

constexpr const char* kFile = "rezuvid_essai.html";

class TrialWindow;

class TrialView : public PageView {
 public:
  TrialView() : PageView(kFile) {}
  TrialWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
};

class TrialWindow : public PageWindow {
 public:
  static TrialWindow* Make(std::string page, bool document = false) {
    auto* window = new TrialWindow(std::move(page), document);
    auto view = std::make_unique<TrialView>();
    view->Owner = window;
    window->Open(std::move(view));
    return window;
  }
  std::vector<std::string> ran;
  int writes = 0;

 private:
  TrialWindow(std::string page, bool document)
      : PageWindow({"Essai", 320, 240, 400, document, 320, 240}), page_(std::move(page)) {}
  std::string WritePage(bool) override {
    ++writes;
    return PageFile::Write(kFile, page_);
  }
  void DeletePage() override { PageFile::Delete(kFile); }
  void RunCommand(const PageCommand::Command& command) override {
    ran.push_back(command.name + ":" + command.Text("v"));
    if (command.Is("close")) Close();
  }
  std::string page_;
};

void TrialView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

class PageWindowTest : public testsupport::DisplayTest {
 protected:
  testsupport::VirtualClock clock_;
  testsupport::LoopbackServer server_;
};

TEST_F(PageWindowTest, ItShowsOnlyItsOwnPageAndRunsCommandsOneAtATimeInOrder) {
  server_.Route("/web", {.body = "<title>web</title>"});
  const std::string other = OwnPage::FileURL("rezuvid_autre.html");
  testsupport::WriteText(platform::files::TempFolder() / "rezuvid_autre.html", "<title>autre</title>");
  TrialWindow* window = TrialWindow::Make("<!doctype html><title>essai</title><body>essai</body>");
  const testsupport::WindowWatch watch(window);
  window->Present();
  PageView& view = *window->View();
  EXPECT_EQ(window->writes, 0);  // written 1 ms after opening, not during it
  clock_.Advance(1);
  const std::string own = OwnPage::FileURL(kFile);
  ASSERT_TRUE(
      WaitUntil([&] { return view.URL() == own && RunScriptText(view, "document.title") == "essai"; }));
  EXPECT_TRUE(platform::files::Exists(platform::files::TempFolder() / kFile));

  // The page leads nowhere: a web address, another own page, a look-alike outside the folder.
  const std::string aways[] = {server_.URL("/web"), other, std::string("file:///tmp/") + kFile,
                               "about:blank"};
  for (const std::string& away : aways) {
    EXPECT_TRUE(view.Event_CancelLoad(away)) << away;
    RunScriptText(view, "location.href = '" + away + "'; 1");
  }
  EXPECT_FALSE(view.Event_CancelLoad(own + "?x=1#y"));
  // A command sent by the page itself arrives the same way; its run waits for the next turn.
  RunScriptText(view, "location.href = 'http://vovazur.ido/first?v=1&_=' + Date.now(); 1");
  ASSERT_TRUE(WaitUntil([&] { return window->Waiting() == 1; }));
  // Two more within the same millisecond: each runs, in the order sent.
  EXPECT_TRUE(view.Event_CancelLoad("HTTP://VOVAZUR.IDO/second?v=a%26b%3Dc"));
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/third?&_=17"));
  EXPECT_TRUE(window->ran.empty());
  EXPECT_EQ(window->Waiting(), 3u);
  clock_.Advance(1);
  EXPECT_EQ(window->ran, (std::vector<std::string>{"first:1", "second:a&b=c", "third:"}));
  EXPECT_EQ(view.URL(), own);
  EXPECT_EQ(server_.RequestCount("/web"), 0u);

  // Closing deletes the page; a command that waits then runs no more.
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/close"));
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/after"));
  clock_.Advance(1);
  EXPECT_TRUE(watch.Closed());
  EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / kFile));
}

// Until its page has drawn, a document window's view shows the window beneath it, not the
// engine's white: in the dark look that white flashed over the screen before every page. A page
// that paints no background of its own shows what the view itself paints.
TEST_F(PageWindowTest, ADocumentWindowsViewPaintsNoWhiteOfItsOwn) {
  TrialWindow* window = TrialWindow::Make(
      "<!doctype html><style>html,body{background:transparent}</style><title>essai</title>"
      "<body><div style='position:absolute;left:0;top:0;width:8px;height:8px;background:#c00'></div>",
      true);
  const testsupport::WindowWatch watch(window);
  window->Present();
  clock_.Advance(1);
  platform::Picture shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = platform::SnapshotContent(*window);
    return !shot.IsEmpty() && testsupport::Near(shot.PixelAt(3, 3), platform::Color::Hex(0xCC0000), 8, false);
  }));
  for (const auto& [x, y] : {std::pair{40, 40}, {160, 120}, {300, 220}})
    EXPECT_NE(shot.PixelAt(x, y), platform::Color::Hex(0xFFFFFF)) << x << "," << y;
  window->Close();
}

// A page window that changes size, whose page then redraws a part of itself (a hover, a class
// changed), goes on showing its whole page, not the window's own background outside that part.
TEST_F(PageWindowTest, AResizedWindowShowsItsWholePageOnceAPartOfItIsRedrawn) {
  TrialWindow* window = TrialWindow::Make(
      "<!doctype html><title>essai</title><body style='margin:0;background:#2040a0'>"
      "<div style='width:100px;height:60px;background:#c00'></div>"
      "<div id=d style='margin:10px;width:30px;height:30px;background:#0c0'></div>",
      true);
  const testsupport::WindowWatch watch(window);
  window->Present();
  clock_.Advance(1);
  const platform::Color red = platform::Color::Hex(0xCC0000), blue = platform::Color::Hex(0x2040A0);
  auto at = [&](int x, int y) { return platform::SnapshotContent(*window).PixelAt(x, y); };
  ASSERT_TRUE(WaitUntil([&] { return at(30, 30) == red && at(300, 220) == blue; }));
  window->Resize(420, 300);
  ASSERT_TRUE(WaitUntil([&] { return at(30, 30) == red && at(410, 290) == blue; }));
  for (const char* colour : {"#EEEE00", "#00EEEE", "#EE00EE"}) {
    RunScriptText(*window->View(), std::string("document.getElementById('d').style.background='") + colour + "'; 1");
    ASSERT_TRUE(WaitUntil([&] { return at(20, 80) == platform::Color::Hex(std::stoul(colour + 1, nullptr, 16)); }))
        << colour;
    EXPECT_EQ(at(30, 30), red) << "the page's block, after " << colour;
    EXPECT_EQ(at(300, 220), blue) << "the page's background, after " << colour;
  }
  window->Close();
}

}  // namespace
