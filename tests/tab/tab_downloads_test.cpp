// A file that a page made itself, copied out of the page in slices.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "platform/window.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

class TabDownloadsTest : public testsupport::DisplayTest {
 protected:
  // A file is taken only from the focused window: other tests' windows would take the focus.
  TabDownloadsTest() : DisplayTest("1000x700x24") {}

  void TearDown() override {
    if (window_) window_->Close();
    if (platform::virtual_clock::Enabled()) platform::virtual_clock::Advance(10);
    DisplayTest::TearDown();
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string Log() { return testsupport::ReadText(Settings::DataFolder() / "journal-telechargements.txt"); }

  std::string Run(BrowserTab* tab, const std::string& script) { return RunScriptText(tab->Web(), script); }

  // A window on the server's "/page", loaded and focused, with the download log on; null on failure.
  BrowserTab* OpenFocused() {
    window_ = MainWindow::Open(testsupport::TestProfile(), {.first_url = server_.URL("/page")});
    BrowserTab* tab = window_->CurrentTab();
    if (!WaitUntil([&] { return tab->State().PageURL() == server_.URL("/page") && !tab->State().IsLoading(); })) return nullptr;
    window_->Present();
    if (!WaitUntil([] { return platform::AnyWindowActive(); })) {
      ADD_FAILURE() << "the window never got the focus";
      return nullptr;
    }
    Settings::DownloadLog = true;
    return tab;
  }

  testsupport::LoopbackServer server_;
  MainWindow* window_ = nullptr;
};

TEST_F(TabDownloadsTest, APageMadeFileIsReadInSlicesOnceAndNotAgainWithin3Seconds) {
  testsupport::VirtualClock clock;
  server_.Route("/page", testsupport::Response{.body = "<title>page</title>"});
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);
  platform::files::Delete(Settings::DataFolder() / "journal-telechargements.txt");

  // 1,000,000 Base64 characters: slices of 600,000 and 400,000, 750,000 bytes in all.
  auto offer = [&] {
    Run(tab, "window.__dorvDL = {name: 'notes|v2.txt', mime: 'text/plain', data: 'QUJD'.repeat(250000)}; 1");
    platform::NoteUserPress();
    std::size_t signals = Count(Log(), "signalé prêt");
    Run(tab, "location.href = 'http://vovazur.ido/dlready'; 1");
    ASSERT_TRUE(WaitUntil([&] { return Count(Log(), "signalé prêt") > signals; }));
    clock.Advance(1);
  };
  offer();
  ASSERT_TRUE(WaitUntil([&] { return Log().find("octets reçus") != std::string::npos; })) << Log();
  EXPECT_NE(Log().find("récupération du fichier : notes-v2.txt|text/plain|1000000"), std::string::npos) << Log();
  EXPECT_NE(Log().find("octets reçus : 750000"), std::string::npos) << Log();
  const auto saved = home_.Home() / "Downloads" / "notes-v2.txt";
  EXPECT_EQ(platform::files::FileSize(saved), 750000u);
  EXPECT_EQ(platform::files::GetXattr(saved, "xdg.origin.url"), server_.URL("/page"));
  EXPECT_EQ(Run(tab, "String(window.__dorvDL)"), "null");

  // A second file within 3 s is dropped, and the page's object with it.
  clock.Advance(2000);
  offer();
  ASSERT_TRUE(WaitUntil([&] { return Run(tab, "String(window.__dorvDL)") == "null"; }));
  std::string log = Log();
  EXPECT_EQ(log.find("octets reçus"), log.rfind("octets reçus")) << log;
}

// An answer the web view would save goes through the tab's guard: after a
// press it downloads, from a script alone it is refused and nothing is saved.
// An answer that saves itself as r.csv.
testsupport::Response Attachment() {
  testsupport::Response file{.content_type = "text/csv", .body = "a,b"};
  file.headers = {{"Content-Disposition", "attachment; filename=r.csv"}};
  return file;
}

TEST_F(TabDownloadsTest, AnAttachmentIsDownloadedAfterInputAndRefusedWithout) {
  testsupport::VirtualClock clock;
  server_.Route("/page", testsupport::Response{.body = "<title>page</title><a id=l href='/report'>r</a>"});
  server_.Route("/report", Attachment());
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);
  DownloadManager::Items().clear();
  const auto folder = home_.Home() / "Downloads";

  clock.Advance(20000);  // no press within the last 10 s
  Run(tab, "location.href = '/report'; 1");
  ASSERT_TRUE(WaitUntil([&] { return Log().find("téléchargement refusé") != std::string::npos; }))
      << Log();
  EXPECT_TRUE(DownloadManager::Items().empty());
  EXPECT_TRUE(platform::files::List(folder).empty());

  platform::NoteUserPress();
  Run(tab, "document.getElementById('l').click(); 1");
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(folder / "r.csv"); })) << Log();
  EXPECT_EQ(testsupport::ReadText(folder / "r.csv"), "a,b");
  ASSERT_EQ(DownloadManager::Items().size(), 1u);
  EXPECT_EQ(DownloadManager::Items()[0]->SourceURL, server_.URL("/report"));
  DownloadManager::Items().clear();
}

// An address typed in the tab that answers with a file: the page stays, and so does its title,
// whether the address looked like a file's (asked first apart) or the answer alone said so.
TEST_F(TabDownloadsTest, AnAddressTypedThatIsADownloadLeavesThePageWithItsTitle) {
  testsupport::VirtualClock clock;
  server_.Route("/page", testsupport::Response{.body = "<title>page</title>"});
  server_.Route("/report", Attachment());
  server_.Route("/r.zip", Attachment());
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "page"; }));
  for (const char* path : {"/report", "/r.zip"}) {
    SCOPED_TRACE(path);
    DownloadManager::Items().clear();
    platform::NoteUserPress();
    window_->NavigateTo(server_.URL(path));
    ASSERT_TRUE(WaitUntil([&] {
      clock.CatchUp();
      return DownloadManager::Items().size() == 1 && !tab->State().IsLoading();
    })) << Log();
    EXPECT_EQ(tab->State().PageTitle(), "page");
    EXPECT_EQ(tab->State().PageURL(), server_.URL("/page"));
    EXPECT_EQ(RunScriptText(tab->Web(), "document.title"), "page");
  }
  DownloadManager::Items().clear();
}

TEST_F(TabDownloadsTest, APullStopsWhenTheTabMovesOn) {
  testsupport::VirtualClock clock;
  server_.Route("/page", testsupport::Response{.body = "<title>page</title>"});
  server_.Route("/next", testsupport::Response{.body = "<title>next</title>"});
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);

  Run(tab, "window.__dorvDL = {name: 'big.bin', mime: '', data: 'QUJD'.repeat(3000000)}; 1");
  platform::NoteUserPress();
  Run(tab, "location.href = 'http://vovazur.ido/dlready'; 1");
  ASSERT_TRUE(WaitUntil([&] { return Count(Log(), "signalé prêt") == 1; }));
  clock.Advance(1);  // the pull starts...
  tab->LoadURL(server_.URL("/next"));  // ...and the tab moves on before its first answer
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == server_.URL("/next") && !tab->State().IsLoading(); }));
  platform::RunLoopUntil([] { return false; }, 500);  // a look for answers that must not come
  EXPECT_EQ(Log().find("refusé"), std::string::npos) << Log();  // the pull did start
  EXPECT_EQ(Log().find("octets reçus"), std::string::npos) << Log();
}

// A download the page starts is the answer to the page's own request, asked
// once: a form's POST stays a POST with its data, and an address that answers
// only once still downloads, whether or not it looks like a download.
TEST_F(TabDownloadsTest, ADownloadIsTheAnswerToThePagesOwnRequestAskedOnce) {
  testsupport::VirtualClock clock;
  server_.Route("/page", testsupport::Response{
                             .body = "<title>page</title><form method=post action='/export'>"
                                     "<input name=q value=42></form><a id=once href='/once'>o</a>"
                                     "<a id=seven href='/download/7'>d</a>"
                                     "<a id=named href='/plain.bin' download='report.txt'>n</a>"});
  server_.Route("/export", [](const testsupport::Request& r) {
    testsupport::Response answer{.content_type = "text/csv", .body = r.method + ":" + r.body};
    answer.headers = {{"Content-Disposition", "attachment; filename=export.csv"}};
    return answer;
  });
  std::map<std::string, int> asked;
  auto one_time = [&asked](const std::string& name) {
    return [&asked, name](const testsupport::Request&) {
      if (asked[name]++) return testsupport::Response{.status = 410, .body = "gone"};
      testsupport::Response answer{.content_type = "application/octet-stream", .body = "only-once"};
      answer.headers = {{"Content-Disposition", "attachment; filename=" + name}};
      return answer;
    };
  };
  server_.Route("/once", one_time("once.bin"));
  server_.Route("/download/7", one_time("seven.bin"));
  server_.Route("/plain.bin", testsupport::Response{.content_type = "application/octet-stream", .body = "named"});
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);
  DownloadManager::Items().clear();
  const auto folder = home_.Home() / "Downloads";

  struct Case {
    const char* what;
    const char* script;
    const char* path;
    const char* file;
    const char* body;
    const char* method;
  } cases[] = {
      {"a form's POST", "document.forms[0].submit(); 1", "/export", "export.csv", "POST:q=42", "POST"},
      {"a one-time link", "document.getElementById('once').click(); 1", "/once", "once.bin", "only-once", "GET"},
      {"a one-time address that may be a download", "document.getElementById('seven').click(); 1",
       "/download/7", "seven.bin", "only-once", "GET"},
      {"a link with a download name", "document.getElementById('named').click(); 1", "/plain.bin", "report.txt",
       "named", "GET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = DownloadManager::Items().size();
    platform::NoteUserPress();
    Run(tab, c.script);
    ASSERT_TRUE(WaitUntil([&] {
      const auto& items = DownloadManager::Items();
      return items.size() > before && items.back()->Finished;
    })) << Log();
    EXPECT_EQ(DownloadManager::Items().back()->Status, Loc::T("Terminé"));
    EXPECT_EQ(testsupport::ReadText(folder / c.file), c.body);
    std::vector<std::string> methods;
    for (const testsupport::Request& r : server_.Requests())
      if (r.path == c.path) methods.push_back(r.method);
    EXPECT_EQ(methods, std::vector<std::string>{c.method});
  }

  // A typed address that answers with a file: the load's watchdog does not ask for it again.
  server_.Route("/typed.zip", one_time("typed.zip"));
  platform::NoteUserPress();
  tab->Navigation().Load(server_.URL("/typed.zip"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return !items.empty() && items.back()->Finished && items.back()->FileName == "typed.zip";
  })) << Log();
  clock.Advance(9000);
  platform::RunLoopUntil([] { return false; }, 300);  // a look for a request that must not come
  EXPECT_EQ(server_.RequestCount("/typed.zip"), 1u);
  DownloadManager::Items().clear();
}

// Files the page made itself ("blob:", "data:" links with a download name):
// refused without a recent press, else saved under their names, and never
// listed as downloads of an address.
TEST_F(TabDownloadsTest, APageMadeFileAndADataLinkAreSavedWithTheirNamesAfterAPress) {
  testsupport::VirtualClock clock;
  server_.Route("/page",
                testsupport::Response{
                    .body = "<title>page</title><a id=made download='notes.txt'>m</a>"
                            "<a id=data download='hello.txt' href='data:text/plain;base64,aGVsbG8='>d</a>"
                            "<script>document.getElementById('made').href = URL.createObjectURL("
                            "new Blob(['made here'], {type: 'text/plain'}));</script>"});
  BrowserTab* tab = OpenFocused();
  ASSERT_TRUE(tab);
  DownloadManager::Items().clear();
  const auto folder = home_.Home() / "Downloads";

  clock.Advance(20000);  // no press within the last 10 s
  Run(tab, "document.getElementById('made').click(); 1");
  ASSERT_TRUE(WaitUntil([&] { return Log().find("fichier de la page refusé") != std::string::npos; })) << Log();
  EXPECT_TRUE(platform::files::List(folder).empty());

  struct Case {
    const char* link;
    const char* name;
    const char* body;
  } cases[] = {{"made", "notes.txt", "made here"}, {"data", "hello.txt", "hello"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::NoteUserPress();
    Run(tab, std::string("document.getElementById('") + c.link + "').click(); 1");
    ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(folder / c.name); })) << Log();
    EXPECT_EQ(testsupport::ReadText(folder / c.name), c.body);
  }
  EXPECT_TRUE(DownloadManager::Items().empty());
}

}  // namespace
