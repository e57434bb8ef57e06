#include "pageservices/print_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_printing.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/pdf_document.h"
#include "platform/print_job.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "tab/browser_tab.h"

namespace {

// A page of two printed pages on a red background, its text on each.
constexpr const char* kRedPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>Rouge vif</title>"
    "<style>html,body{background:#ff0000;margin:0}div{height:200px;font-size:30px}</style></head>"
    "<body><div style='break-after:page'>Premier feuillet</div><div>Second feuillet</div></body></html>";

// A real tab in a window of its own, printed through the print-to-file printer.
class PrintSupportTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    saved_bg_ = Settings::Printing().PrintBackgrounds;
    saved_head_ = Settings::Printing().PrintHeaders;
    server_.Route("/red", {.body = kRedPage});
    tab_ = std::make_unique<BrowserTab>(nullptr, testsupport::Notes(), platform::WebViewOptions{});
    window_ = std::make_unique<platform::Window>();
    window_->Resize(700, 500);
    tab_->Web().PlaceIn(*window_, {0, 0, 700, 500});
    window_->Show();
    // A print that fails says so; a test sees it instead of a dialog.
    platform::dialogs::testing::SetAlertHook([this](const std::string& text) { alerts_.push_back(text); });
  }
  void TearDown() override {
    platform::testing::SetPrintDialogHook(nullptr);
    platform::dialogs::testing::SetAlertHook(nullptr);
    EXPECT_TRUE(alerts_.empty()) << alerts_.front();
    tab_.reset();
    window_.reset();
    Settings::Printing().PrintBackgrounds = saved_bg_;
    Settings::Printing().PrintHeaders = saved_head_;
    DisplayTest::TearDown();
  }

  void Load(const std::string& url, const std::string& title) {
    tab_->LoadURL(url);
    ASSERT_TRUE(WaitUntil([&] { return tab_->State().PageTitle() == title && !tab_->Web().IsLoading(); }));
  }

  // Prints the tab into a file; the document written, if any.
  std::optional<platform::PdfDocument> PrintTab(const std::string& name, const std::string& title) {
    const std::string path = (home_.Root() / name).string();
    std::optional<bool> ok;
    PrintSupport::RunToFile(&tab_->Printing(), title, path, [&](bool printed) { ok = printed; });
    EXPECT_TRUE(WaitUntil([&] { return ok.has_value(); }));
    if (!ok.value_or(false)) return std::nullopt;
    return platform::PdfDocument::Open(path);
  }

  // The reader may drop the thin spaces around the slash of a small "n / m".
  static bool HasCount(const std::string& text, const std::string& count) {
    auto bare = [](std::string t) {
      std::erase(t, ' ');
      return t;
    };
    return text.find(count) != std::string::npos || bare(text).find(bare(count)) != std::string::npos;
  }

  // The date as the footer writes it.
  static std::string Today() {
    const std::time_t now = static_cast<std::time_t>(platform::WallSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return Loc::LongDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  }

  static bool RedAtMiddle(const platform::PdfDocument& pdf, int page) {
    const platform::Picture picture = pdf.RenderPage(page, 0.5);
    const platform::Color c = picture.PixelAt(picture.Width() / 2, picture.Height() / 2);
    return c.Red() > 200 && c.Green() < 60 && c.Blue() < 60;
  }

  testsupport::LoopbackServer server_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<BrowserTab> tab_;
  bool saved_bg_ = false, saved_head_ = true;
  std::vector<std::string> alerts_;
};

TEST_F(PrintSupportTest, BackgroundsAndHeadersFollowTheirSettings) {
  Load(server_.URL("/red"), "Rouge vif");
  struct Case {
    bool backgrounds, headers;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string("prbg ") + (c.backgrounds ? "on" : "off") + ", prhead " + (c.headers ? "on" : "off"));
    Settings::Printing().PrintBackgrounds = c.backgrounds;
    Settings::Printing().PrintHeaders = c.headers;
    const auto pdf = PrintTab("page.pdf", "Rouge vif");
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->PageCount(), 2);
    EXPECT_NE(pdf->PageText(0).find("Premier feuillet"), std::string::npos);
    EXPECT_NE(pdf->PageText(1).find("Second feuillet"), std::string::npos);
    EXPECT_EQ(RedAtMiddle(*pdf, 0), c.backgrounds);
    EXPECT_EQ(pdf->PageText(0).find("Rouge vif") != std::string::npos, c.headers);
    EXPECT_EQ(HasCount(pdf->PageText(0), "1 / 2"), c.headers) << pdf->PageText(0);
    EXPECT_EQ(HasCount(pdf->PageText(1), "2 / 2"), c.headers) << pdf->PageText(1);
    EXPECT_EQ(pdf->PageText(0).find(server_.URL("/red")) != std::string::npos, c.headers);
    EXPECT_EQ(pdf->PageText(1).find(Today()) != std::string::npos, c.headers) << pdf->PageText(1);
    if (c.headers && !c.backgrounds) {
      // The header stands well inside the paper's edge, and clear of the page's text.
      const platform::Picture paper = pdf->RenderPage(0, 1.0);
      int first_ink = -1;
      for (int y = 0; y < paper.Height() && first_ink < 0; ++y)
        for (int x = 0; x < paper.Width(); ++x)
          if (paper.PixelAt(x, y).Red() < 200) {
            first_ink = y;
            break;
          }
      EXPECT_GE(first_ink, 9);
    }
    if (const char* folder = std::getenv("DORV_PRINT_SHOTS"))
      std::ofstream(std::string(folder) + "/printed_" + (c.backgrounds ? "bg" : "plain") + (c.headers ? "_head" : "") +
                        ".png",
                    std::ios::binary)
          << pdf->RenderPage(0, 0.8).EncodePNG();
  }
  // The temporary layout of the page went with the print.
  for (const auto& entry : platform::files::List(platform::files::TempFolder()))
    EXPECT_EQ(entry.name.find("rezuvid_print_"), std::string::npos) << entry.name;
}

// A tab showing a PDF prints the document's own pages, not the viewer around them.
TEST_F(PrintSupportTest, APdfTabPrintsTheDocumentsOwnPages) {
  Load(server_.URL("/red"), "Rouge vif");
  const std::string doc = (home_.Root() / "doc.pdf").string();
  bool written = false;
  tab_->Web().PrintToPDF(doc, [&](bool ok) { written = ok; });
  ASSERT_TRUE(WaitUntil([&] { return written; }));
  const auto bytes = platform::files::ReadFile(doc);
  ASSERT_TRUE(bytes.ok());
  server_.Route("/doc.pdf", {.content_type = "application/pdf", .body = bytes.data});

  Settings::Printing().PrintHeaders = false;
  for (const std::string& url : {server_.URL("/doc.pdf"), platform::files::FileURL(doc)}) {
    SCOPED_TRACE(url);
    tab_->LoadURL(url);
    ASSERT_TRUE(WaitUntil([&] { return tab_->IsPDF() && !tab_->Web().IsLoading(); }));
    const auto pdf = PrintTab("printed.pdf", "doc.pdf");
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->PageCount(), 2);
    EXPECT_NE(pdf->PageText(0).find("Premier feuillet"), std::string::npos);
    EXPECT_NE(pdf->PageText(1).find("Second feuillet"), std::string::npos);
  }
}

// The dialog's "Dorv Web" tab: each switch shows its setting and saves a change
// at once, and the change stays after a cancel.
TEST_F(PrintSupportTest, ASwitchInTheDialogSavesItsSettingAtOnce) {
  Load(server_.URL("/red"), "Rouge vif");
  Settings::Printing().PrintBackgrounds = false;
  Settings::Printing().PrintHeaders = true;
  std::shared_ptr<platform::testing::PrintDialogStandIn> dialog;
  platform::testing::SetPrintDialogHook([&](auto shown) { dialog = shown; });
  PrintSupport::Run(&tab_->Printing(), "Rouge vif");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->TabLabel(), "Dorv Web");
  ASSERT_EQ(dialog->SwitchCount(), 2);
  EXPECT_EQ(dialog->SwitchLabel(0), Loc::T("Imprimer l'arrière-plan"));
  EXPECT_EQ(dialog->SwitchLabel(1), Loc::T("Imprimer les en-têtes et pieds de page"));
  EXPECT_FALSE(dialog->SwitchOn(0));
  EXPECT_TRUE(dialog->SwitchOn(1));
  // The tab's face in both looks, kept as PNGs when DORV_PRINT_SHOTS names a folder.
  for (platform::AppLook look : {platform::AppLook::Light, platform::AppLook::Dark}) {
    platform::SetAppLook(look);
    const platform::Picture face = dialog->Painted();
    EXPECT_GT(face.Width(), 200);
    EXPECT_GT(face.Height(), 40);
    if (const char* folder = std::getenv("DORV_PRINT_SHOTS"))
      std::ofstream(std::string(folder) + (look == platform::AppLook::Dark ? "/print_tab_dark.png" : "/print_tab.png"),
                    std::ios::binary)
          << face.EncodePNG();
  }
  platform::SetAppLook(platform::AppLook::Light);

  const auto file = Settings::DataFolder() / "reglages.txt";
  dialog->Click(0);
  EXPECT_TRUE(Settings::Printing().PrintBackgrounds);
  EXPECT_NE(testsupport::ReadText(file).find("prbg\t1\n"), std::string::npos);
  EXPECT_EQ(RunScriptText(tab_->Web(), "document.documentElement.style.getPropertyValue('print-color-adjust')"),
            "exact");
  dialog->Click(1);
  EXPECT_FALSE(Settings::Printing().PrintHeaders);
  EXPECT_NE(testsupport::ReadText(file).find("prhead\t0\t"), std::string::npos);
  dialog->Cancel();
  dialog.reset();
  EXPECT_TRUE(Settings::Printing().PrintBackgrounds);
  EXPECT_FALSE(Settings::Printing().PrintHeaders);

  // The next dialog shows the switches as they are now, and prints.
  PrintSupport::Run(&tab_->Printing(), "Rouge vif");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->SwitchOn(0));
  EXPECT_FALSE(dialog->SwitchOn(1));
  const std::string path = (home_.Root() / "dialog.pdf").string();
  dialog->PrintToFile(path);
  std::optional<platform::PdfDocument> pdf;
  ASSERT_TRUE(WaitUntil([&] { return (pdf = platform::PdfDocument::Open(path)).has_value() && pdf->PageCount() == 2; }));
  EXPECT_TRUE(RedAtMiddle(*pdf, 0));
}

}  // namespace
