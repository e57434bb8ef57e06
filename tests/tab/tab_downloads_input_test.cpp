// Downloads a page starts, by real clicks: the answer to the page's own
// request is saved, a file the page made is saved under its name, a cookie
// goes only to its own host, and a stopped download picked up after a restart
// matches the server's file even when it changed meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/settings_downloads.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "platform/window.h"
#include "privacy/privacy_log.h"
#include "window/input_window_fixture.h"

namespace {

using testsupport::Request;
using testsupport::Response;

class TabDownloadsInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().ShowDownloadsOnStart = false;
    Settings::Downloads().DownloadFolderPath.clear();
    DownloadManager::Items().clear();
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    DownloadManager::Items().clear();
    InputWindowFixture::TearDown();
  }

  // The page at /page, in a window of its own with the focus.
  BrowserTab* OpenPage() {
    MainWindow* window = OpenAt({"page"}, {80, 80, 1000, 700});
    window->Present();
    if (!WaitUntil([] { return platform::AnyWindowActive(); })) return nullptr;
    return window->CurrentTab();
  }

  static std::string CookieOf(const Request& r) { return r.headers.count("cookie") ? r.headers.at("cookie") : "-"; }

};

TEST_F(TabDownloadsInputTest, AClickedFormSavesTheAnswerToItsPostAndLinksTheirFilesOnce) {
  server_.Route("/page",
                Response{.body = "<!doctype html><title>page</title><form method=post action='/export'>"
                                 "<input type=hidden name=q value=42>"
                                 "<button id=send style='width:200px;height:60px'>send</button></form>"
                                 "<style>a{display:block;width:200px;height:50px}</style>"
                                 "<a id=made download='notes.txt'>m</a><a id=once href='/once'>o</a>"
                                 "<a id=data download='hello.txt' href='data:text/plain;base64,aGVsbG8='>d</a>"
                                 "<script>document.getElementById('made').href = URL.createObjectURL("
                                 "new Blob(['made here'], {type: 'text/plain'}));</script>"});
  server_.Route("/export", [](const Request& r) {
    Response answer{.content_type = "text/csv", .body = r.method + ":" + r.body};
    answer.headers = {{"Content-Disposition", "attachment; filename=export.csv"}};
    return answer;
  });
  server_.Route("/once", [this](const Request&) {
    if (server_.RequestCount("/once") > 1) return Response{.status = 410, .body = "gone"};
    Response answer{.content_type = "application/octet-stream", .body = "only-once"};
    answer.headers = {{"Content-Disposition", "attachment; filename=once.bin"}};
    return answer;
  });
  MainWindow* window = OpenAt({"page"}, {80, 80, 1000, 700});
  BrowserTab* tab = window->CurrentTab();
  window->Present();
  ASSERT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); }));
  const auto folder = home_.Home() / "Downloads";

  ASSERT_TRUE(ClickElement(tab->Web(), "#send"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return items.size() == 1 && items.back()->Finished;
  }));
  EXPECT_EQ(testsupport::ReadText(folder / "export.csv"), "POST:q=42");
  std::vector<std::string> methods;
  for (const Request& r : server_.Requests())
    if (r.path == "/export") methods.push_back(r.method);
  EXPECT_EQ(methods, std::vector<std::string>{"POST"});

  ASSERT_TRUE(ClickElement(tab->Web(), "#made"));
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(folder / "notes.txt"); }));
  EXPECT_EQ(testsupport::ReadText(folder / "notes.txt"), "made here");
  ASSERT_TRUE(ClickElement(tab->Web(), "#data"));
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(folder / "hello.txt"); }));
  EXPECT_EQ(testsupport::ReadText(folder / "hello.txt"), "hello");
  EXPECT_EQ(DownloadManager::Items().size(), 1u);  // a page's own file is no download of an address

  ASSERT_TRUE(ClickElement(tab->Web(), "#once"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return items.size() == 2 && items.back()->Finished;
  }));
  EXPECT_EQ(DownloadManager::Items().back()->Status, Loc::T("Terminé"));
  EXPECT_EQ(testsupport::ReadText(folder / "once.bin"), "only-once");
  EXPECT_EQ(server_.RequestCount("/once"), 1u);
  EXPECT_EQ(platform::files::List(folder).size(), 4u);  // nothing of the transfers is left beside the files
}

// A page that moves itself to a file once its typed address has loaded saves
// nothing: the Return in the address field is no input in the page. A real
// click in the page is, and the file typed as the address is the user's own.
TEST_F(TabDownloadsInputTest, ATypedAddressIsNoInputInThePageThatADownloadNeeds) {
  Response bill{.content_type = "application/octet-stream", .body = "MZ"};
  bill.headers = {{"Content-Disposition", "attachment; filename=facture-2026.pdf.exe"}};
  server_.Route("/facture.exe", bill);
  server_.Route("/mover", Response{.body = "<!doctype html><title>mover</title>"
                                           "<a id=get href='/facture.exe' style='display:block;width:300px;height:80px'>"
                                           "get</a>"});
  server_.Route("/page", Response{.body = "<!doctype html><title>page</title>page"});
  BrowserTab* tab = OpenPage();
  ASSERT_TRUE(tab);
  const auto saved = home_.Home() / "Downloads" / "facture-2026.pdf.exe";

  ASSERT_TRUE(testinput::Xdo({"key", "--clearmodifiers", "F6"}));  // the address field
  ASSERT_TRUE(testinput::Xdo({"type", "--delay", "10", server_.URL("/mover")}));
  ASSERT_TRUE(testinput::Xdo({"key", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "mover" && !tab->State().IsLoading(); }));
  Settings::DownloadLog = true;
  const auto log = Settings::DataFolder() / "journal-telechargements.txt";
  const std::string site = PrivacyLog::HostLabel(tab->State().PageURL());
  const std::int64_t blocked = PrivacyLog::WeekFor(site);
  RunScriptText(tab->Web(), "location.href = '/facture.exe'; 'ok'");
  ASSERT_TRUE(WaitUntil([&] {
    return platform::files::Exists(log) && testsupport::ReadText(log).find("facture.exe") != std::string::npos;
  })) << "the move is decided";
  EXPECT_EQ(PrivacyLog::WeekFor(site), blocked + 1) << "the page's own move is refused, and counted";
  // Then the user's own click in the page: its file is the only one asked for and saved.
  ASSERT_TRUE(ClickElement(tab->Web(), "#get"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return !items.empty() && items.back()->Finished;
  }));
  EXPECT_EQ(server_.RequestCount("/facture.exe"), 1u) << "the page's own move went out";
  EXPECT_EQ(DownloadManager::Items().size(), 1u);
  EXPECT_EQ(testsupport::ReadText(saved), "MZ");
}

// The window's cookies go with a download to their own host only.
TEST_F(TabDownloadsInputTest, ACookieADownloadSetsGoesBackToItsHostAndToNoOther) {
  const std::string other = "http://localhost:" + std::to_string(server_.Port());
  server_.Route("/page", Response{.body = "<!doctype html><title>page</title><style>a{display:block;height:50px}</style>"
                                          "<a id=first href='/first.zip'>1</a><a id=away href='" + other +
                                          "/next.zip'>2</a><a id=home href='/next.zip'>3</a>"});
  auto zip = [](const char* name, bool sets) {
    Response answer{.content_type = "application/zip", .body = "PK"};
    answer.headers = {{"Content-Disposition", std::string("attachment; filename=") + name}};
    if (sets) answer.headers.emplace_back("Set-Cookie", "dl=1; Path=/");
    return answer;
  };
  server_.Route("/first.zip", zip("first.zip", true));
  server_.Route("/next.zip", zip("next.zip", false));
  BrowserTab* tab = OpenPage();
  ASSERT_TRUE(tab);

  for (const char* link : {"#first", "#away", "#home"}) {
    SCOPED_TRACE(link);
    const std::size_t before = DownloadManager::Items().size();
    ASSERT_TRUE(ClickElement(tab->Web(), link));
    ASSERT_TRUE(WaitUntil([&] {
      const auto& items = DownloadManager::Items();
      return items.size() > before && items.back()->Finished;
    }));
    EXPECT_EQ(DownloadManager::Items().back()->Status, Loc::T("Terminé"));
  }
  std::vector<std::string> seen;
  for (const Request& r : server_.Requests())
    if (r.path.ends_with(".zip")) seen.push_back(r.path + " " + CookieOf(r));
  EXPECT_EQ(seen, (std::vector<std::string>{"/first.zip -", "/next.zip -", "/next.zip dl=1"}));
}

// A download stopped halfway keeps what arrived in its partial file; in the
// next run the file changed on the server, and picking the partial file up
// again brings the server's new file whole, not old bytes joined to new ones.
TEST_F(TabDownloadsInputTest, AStoppedDownloadPickedUpAfterARestartMatchesTheChangedServerFile) {
  std::string served = testsupport::PatternBody(5000);
  std::string etag = "\"v1\"";
  server_.Route("/page", Response{.body = "<!doctype html><title>page</title>"
                                          "<a id=get href='/doc.iso' style='display:block;height:60px'>get</a>"});
  server_.Route("/doc.iso", [&](const Request& r) {
    Response answer{.content_type = "application/octet-stream", .body = served, .headers = {{"ETag", etag}}};
    auto range = r.headers.find("range");
    if (range == r.headers.end()) {
      if (etag == "\"v1\"") answer.trickle_bytes = 2000, answer.trickle_ms = 600000;  // then nothing more
      return answer;
    }
    // This server sends the asked range whatever the validator says.
    const std::size_t from = std::stoul(range->second.substr(6));
    answer.status = 206;
    answer.body = served.substr(from);
    answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-4999/5000");
    return answer;
  });
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  BrowserTab* tab = OpenPage();
  ASSERT_TRUE(tab);

  ASSERT_TRUE(ClickElement(tab->Web(), "#get"));
  ASSERT_TRUE(WaitUntil([] { return DownloadManager::Items().size() == 1; }));
  const std::filesystem::path partial = DownloadManager::Items().back()->Target;
  ASSERT_TRUE(WaitUntil([&] { return platform::files::FileSize(partial).value_or(0) == 2000; }));
  DownloadManager::Items().back()->StopDownload();
  ASSERT_TRUE(WaitUntil([&] { return platform::files::List(partial.parent_path()).size() == 1; }));
  EXPECT_EQ(platform::files::FileSize(partial).value_or(0), 2000u);  // what arrived is kept

  // The next run: no list, and the server's file changed.
  DownloadManager::Items().clear();
  std::reverse(served.begin(), served.end());
  etag = "\"v2\"";
  DownloadManager::ResumeFile(partial.string());
  ASSERT_EQ(DownloadManager::Items().size(), 1u);
  auto item = DownloadManager::Items().back();
  ASSERT_TRUE(WaitUntil([&] { return item->Finished; }));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_TRUE(testsupport::ReadText(item->Target) == served);
}

}  // namespace
