// The page services on a real main window: the QR card over the window, the
// share menu, the capture's save dialog and the PDF hand-offs.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_downloads.h"
#include "core/settings_printing.h"
#include "devtools/qr_page.h"
#include "devtools/qr_window.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "pageservices/cookie_jar.h"
#include "pageservices/page_capture.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/open_file.h"
#include "platform/pdf_document.h"
#include "platform/popup_menu.h"
#include "platform/print_job.h"
#include "platform/webview.h"
#include "support/browser_tab_probe.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Request;
using testsupport::Response;

// Hooks stand in for the file opener, menus, questions, save dialog and print dialog, so each test
// drives a menu command on a real window and checks what reached the hook.
class MainWindowPageServicesTest : public testsupport::MainWindowFixture {
 protected:
  // A fatal failure in the base set-up only returns from that function, so it has to be asked for
  // before the server is used.
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", Response{.body = "<!doctype html><title>A</title><p>a"});
    // The hook captures the fixture, so it must be gone before the fixture is. Returning true
    // reports the file as opened.
    platform::testing::SetOpenFileHook([this](const std::string& app, const std::string& path) {
      opened_.push_back(app + " " + path);
      return true;
    });
  }
  void TearDown() override {
    // The card is held in a static pointer and would still be current in the next test. The hooks
    // below go too: some were set with references to a test's locals, which no longer exist here.
    if (QRPage::Current) QRPage::Current->Close();
    platform::testing::SetOpenFileHook(nullptr);
    platform::popup::testing::SetHook(nullptr);
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::dialogs::testing::SetChooseSaveHook(nullptr);
    platform::testing::SetPrintDialogHook(nullptr);
    MainWindowFixture::TearDown();
  }
  // One entry per file handed over, the application and the path joined by a space.
  std::vector<std::string> opened_;
};

TEST_F(MainWindowPageServicesTest, QrCardShareMenuAndCaptureActOnTheCurrentPage) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);

  window->HandleMenu("qr");
  QRWindow* card = QRPage::Current;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->PageURL, url);
  EXPECT_EQ(card->PageTitle, "A");
  const platform::Rect frame = window->Frame();
  // Centred across the window and 110 below its top: with a window at x 100, 1000 wide, and a card
  // 300 wide, left would be 100 + 700 / 2 = 450.
  const int left = frame.x + (frame.width - QRWindow::kWidth) / 2, top = frame.y + 110;
  EXPECT_TRUE(WaitUntil([&] { return card->Frame().x == left && card->Frame().y == top; }))
      << card->Frame().x << "," << card->Frame().y << " not " << left << "," << top;
  window->HandleMenu("qr");
  EXPECT_NE(QRPage::Current, nullptr);
  // The old pointer is only compared, not followed, as its window may be gone.
  EXPECT_NE(QRPage::Current, card);  // replaced

  std::vector<std::string> tags;
  // Plays the user: it notes the tags offered, then picks "copy". The choice is acted on before
  // HandleMenu returns, so nothing is waited for below.
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    for (const auto& item : items) tags.push_back(item.tag);
    return std::make_optional<std::string>("copy");
  });
  window->HandleMenu("share");
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags[0], "copy");
  EXPECT_EQ(platform::clipboard::testing::Text(), url);

  // Capture: the choice, then the save dialog with the title's name.
  std::string suggested;
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 1; });
  // The empty optional is a dialog dismissed without a file name. The suggested name is kept
  // first, and is the page's title "A" with ".png" added.
  platform::dialogs::testing::SetChooseSaveHook([&](const std::string& name) {
    suggested = name;
    return std::optional<std::string>();
  });
  window->HandleMenu("capture");
  EXPECT_EQ(suggested, "A.png");
  EXPECT_FALSE(PageCapture::Busy());  // cancelled
}

TEST_F(MainWindowPageServicesTest, APdfGoesToTheViewerAndToDorvZeltoOnlyWhenInstalled) {
  // WebKit gets a page, the hand-off's own fetch the PDF.
  int served = 0;
  // The first request gets the HTML page, each later one the PDF. The count therefore also tells
  // whether a command fetched anything: it stays at 1 until a hand-off really starts.
  server_.Route("/papier", [&](const testsupport::Request&) {
    return served++ == 0 ? Response{.body = "<title>P</title>"}
                         : Response{.content_type = "application/pdf", .body = "%PDF-1.5"};
  });
  const std::string url = server_.URL("/papier");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);

  window->HandleMenu("openpreview");  // not a PDF: nothing
  window->HandleMenu("openzelto");
  EXPECT_EQ(served, 1);
  // Makes the tab pass for a PDF without a new load, which would have raised the count.
  BrowserTabProbe::ShowsPDF(*window->CurrentTab());
  // Copied into a string, since the pointer from getenv may not survive the setenv that follows.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", home_.Root().c_str(), 1);  // no dorv-zelto anywhere
  window->HandleMenu("openzelto");
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(served, 1);
  window->HandleMenu("openpreview");
  // The hand-off fetches the PDF before it opens it, so the hook is called some time after the
  // command.
  ASSERT_TRUE(WaitUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(opened_[0], "default:application/pdf " +
                            (platform::files::TempFolder() / "RezuVid-PDF" / "papier.pdf").string());
}

// The window's one print command prints a PDF tab's own pages, headed by the tab's title.
TEST_F(MainWindowPageServicesTest, ThePrintCommandPrintsAPdfTabsOwnPages) {
  // The forced break after the first div gives a document of exactly two pages, each with its own
  // text to look for.
  server_.Route("/deux", Response{.body = "<!doctype html><title>Deux</title><style>div{height:100px}</style>"
                                          "<div style='break-after:page'>Feuille une</div><div>Feuille deux</div>"});
  const std::string page = server_.URL("/deux");
  MainWindow* window = Open(page);
  WaitLoaded(window, page);
  const std::string doc = (home_.Root() / "deux.pdf").string();
  bool written = false;
  // The test makes its own PDF: the page is printed to a file, and its bytes are then served back
  // under another address.
  window->CurrentTab()->Web().PrintToPDF(doc, [&](bool ok) { written = ok; });
  ASSERT_TRUE(WaitUntil([&] { return written; }));
  const auto bytes = platform::files::ReadFile(doc);
  ASSERT_TRUE(bytes.ok());
  server_.Route("/deux.pdf", Response{.content_type = "application/pdf", .body = bytes.data});
  const std::string url = server_.URL("/deux.pdf");
  BrowserTab* tab = window->CurrentTab();
  tab->LoadURL(url);
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF() && !tab->State().IsLoading(); }))
      << tab->State().PageURL() << " loading " << tab->State().IsLoading() << " title " << tab->State().PageTitle() << " tabs "
      << window->Tabs().Count();

  // Without headers the title would not be on the printed page, and the last check looks for it
  // there.
  Settings::Printing().PrintHeaders = true;
  std::shared_ptr<platform::testing::PrintDialogStandIn> dialog;
  // Keeping the shared pointer keeps the dialog alive after the hook returns, so that it can be
  // answered further down.
  platform::testing::SetPrintDialogHook([&](auto shown) { dialog = shown; });
  window->HandleMenu("print");
  ASSERT_TRUE(WaitUntil([&] { return dialog != nullptr; }));
  const std::string printed = (home_.Root() / "printed.pdf").string();
  dialog->PrintToFile(printed);
  std::optional<platform::PdfDocument> pdf;
  // The file appears while printing goes on; it is tried again until it opens as a PDF.
  ASSERT_TRUE(WaitUntil([&] { return (pdf = platform::PdfDocument::Open(printed)).has_value(); }));
  ASSERT_EQ(pdf->PageCount(), 2);
  EXPECT_NE(pdf->PageText(0).find("Feuille une"), std::string::npos);
  EXPECT_NE(pdf->PageText(1).find("Feuille deux"), std::string::npos);
  EXPECT_NE(pdf->PageText(0).find(window->TabTitle(window->CurrentTab())), std::string::npos) << pdf->PageText(0);
}

// A PDF behind a sign-in: the download of the PDF shown goes out with the
// page's session cookie, as a link to it would, and saves the PDF itself.
TEST_F(MainWindowPageServicesTest, ASavedPdfCarriesThePagesSessionCookie) {
  testsupport::LoopbackServer https{true};
  // The web view and the download's own HTTP session each keep their own trust, so the server's
  // certificate is given to both.
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(https.CertificatePEM(), "localhost"));
  ASSERT_TRUE(platform::http_session::TrustCertificate(https.CertificatePEM()));
  // With no question asked and a folder inside the test's home, the download runs to its end
  // unattended.
  Settings::Downloads().AskWhereToSave = false;
  Settings::Downloads().ShowDownloadsOnStart = false;
  Settings::Downloads().DownloadFolderPath = (home_.Root() / "dl").string();
  std::filesystem::create_directories(home_.Root() / "dl");
  DownloadManager::Items().clear();
  // The first visit signs in and shows the PDF; later requests need the session.
  std::atomic<int> visits = 0;
  // A first visit without the cookie gets the PDF and the cookie; a second one without it gets a
  // 403 and HTML. A download that lost the session would thus save the wrong bytes.
  https.Route("/compte/releve.pdf", [&](const Request& r) {
    Response pdf{.content_type = "application/pdf", .body = "%PDF-1.4\n%%EOF\n"};
    if (r.headers.count("cookie") && r.headers.at("cookie") == "session=abc") return pdf;
    if (visits++ > 0) return Response{.status = 403, .body = "<html>connectez-vous</html>"};
    pdf.headers = {{"Set-Cookie", "session=abc; Path=/; Secure"}};
    return pdf;
  });
  const std::string pdf = "https://localhost:" + std::to_string(https.Port()) + "/compte/releve.pdf";

  MainWindow* window = Open(pdf);
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == pdf && !tab->State().IsLoading(); }));
  // The download must not start before the jar holds the cookie, or it could go out without it.
  ASSERT_TRUE(WaitUntil([&] { return CookieJar::HeaderFor(pdf) == "session=abc"; }));
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF(); }));  // its address says so

  window->HandleMenu("savepdfdl");
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return !items.empty() && items.back()->Finished;
  }));
  EXPECT_EQ(testsupport::ReadText(home_.Root() / "dl" / "releve.pdf"), "%PDF-1.4\n%%EOF\n");
  // The last request for the PDF (the page's icon may be asked for after it).
  std::optional<Request> last;
  // Each match overwrites the one before, which leaves the latest.
  for (const Request& r : https.Requests())
    if (r.path == "/compte/releve.pdf") last = r;
  ASSERT_TRUE(last);
  // The "-" makes a missing cookie a readable failure instead of an exception from at().
  EXPECT_EQ(last->headers.count("cookie") ? last->headers.at("cookie") : "-", "session=abc");

  // The list, the folder and the trust outlive the fixture, so they are reset for the tests that
  // follow.
  DownloadManager::Items().clear();
  Settings::Downloads().DownloadFolderPath.clear();
  platform::http_session::TrustCertificate("");
}

}  // namespace
