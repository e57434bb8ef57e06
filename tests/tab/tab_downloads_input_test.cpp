// Downloads a page starts, by real clicks: the answer to the page's own
// request is saved, and a file the page made is saved under its name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "platform/window.h"
#include "window/input_window_fixture.h"

namespace {

using testsupport::Request;
using testsupport::Response;

class TabDownloadsInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    Settings::AskWhereToSave = false;
    Settings::ShowDownloadsOnStart = false;
    Settings::DownloadFolderPath.clear();
    DownloadManager::Items().clear();
  }
  void TearDown() override {
    DownloadManager::Items().clear();
    InputWindowFixture::TearDown();
  }

  // Clicks the middle of an element of the page.
  static bool Click(platform::WebView& web, const std::string& selector) {
    const std::string r =
        RunScriptText(web, "var b=document.querySelector(\"" + selector + "\").getBoundingClientRect();"
                           "Math.round(b.left+b.width/2)+' '+Math.round(b.top+b.height/2)");
    const std::size_t space = r.find(' ');
    if (space == std::string::npos) return false;
    return testinput::ClickAt(web, std::stoi(r.substr(0, space)), std::stoi(r.substr(space + 1)));
  }
};

TEST_F(TabDownloadsInputTest, AClickedFormSavesTheAnswerToItsPostAndAPageMadeLinkItsFile) {
  server_.Route("/page",
                Response{.body = "<!doctype html><title>page</title><form method=post action='/export'>"
                                 "<input type=hidden name=q value=42>"
                                 "<button id=send style='width:200px;height:60px'>send</button></form>"
                                 "<a id=made download='notes.txt' style='display:block;width:200px;height:60px'>m</a>"
                                 "<script>document.getElementById('made').href = URL.createObjectURL("
                                 "new Blob(['made here'], {type: 'text/plain'}));</script>"});
  server_.Route("/export", [](const Request& r) {
    Response answer{.content_type = "text/csv", .body = r.method + ":" + r.body};
    answer.headers = {{"Content-Disposition", "attachment; filename=export.csv"}};
    return answer;
  });
  MainWindow* window = OpenAt({"page"}, {80, 80, 1000, 700});
  BrowserTab* tab = window->CurrentTab();
  window->Present();
  ASSERT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); }));
  const auto folder = home_.Home() / "Downloads";

  ASSERT_TRUE(Click(tab->Web(), "#send"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return items.size() == 1 && items.back()->Finished;
  }));
  EXPECT_EQ(testsupport::ReadText(folder / "export.csv"), "POST:q=42");
  std::vector<std::string> methods;
  for (const Request& r : server_.Requests())
    if (r.path == "/export") methods.push_back(r.method);
  EXPECT_EQ(methods, std::vector<std::string>{"POST"});

  ASSERT_TRUE(Click(tab->Web(), "#made"));
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(folder / "notes.txt"); }));
  EXPECT_EQ(testsupport::ReadText(folder / "notes.txt"), "made here");
  EXPECT_EQ(DownloadManager::Items().size(), 1u);  // a page's own file is no download of an address
}

}  // namespace
