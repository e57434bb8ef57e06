#include "pageservices/page_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pdf_document.h"
#include "platform/picture.h"
#include "platform/window.h"
#include "support/comma_locale.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "tab/browser_tab.h"

namespace {

namespace fs = std::filesystem;

TEST(PageCaptureTest, SuggestedNamesAndChosenFiles) {
  EXPECT_EQ(PageCapture::CleanName("  "), "");
  EXPECT_EQ(PageCapture::CleanName("A/B: C"), "A-B- C");
  EXPECT_EQ(PageCapture::CleanName("https://x.org/a\\b\tc\r\nd"), "https---x.org-a-b-c--d");
  EXPECT_EQ(PageCapture::CleanName(std::string(79, 'a') + "  " + std::string(19, 'b')), std::string(79, 'a'));
  EXPECT_EQ(PageCapture::CleanName(std::string(78, 'e') + "éé" + "z"), std::string(78, 'e') + "éé");

  EXPECT_EQ(PageCapture::TargetPath("/d/page"), "/d/page.png");
  EXPECT_EQ(PageCapture::TargetPath("/d/Page.PDF"), "/d/Page.PDF");
  EXPECT_EQ(PageCapture::TargetPath("/d/a.Png"), "/d/a.Png");
  EXPECT_EQ(PageCapture::TargetPath("/d/a.pdf.txt"), "/d/a.pdf.txt.png");

  // A file that already has the name with the added extension is never replaced unasked.
  testsupport::TempHome home;
  const std::string chosen = (home.Root() / "page").string();
  testsupport::WriteText(home.Root() / "page.png", "kept");
  EXPECT_EQ(PageCapture::TargetPath(chosen), chosen + " (1).png");
}

TEST(PageCaptureTest, OnlyAWholeSizeAnswerLeadsToACapture) {
  EXPECT_EQ(PageCapture::ParseSize("800,600"), std::make_optional(std::make_pair(800.0, 600.0)));
  for (const char* bad : {"800", ",600", "0,600", "800,0", "abc,def", "", "-5,10", "nan,3"})
    EXPECT_FALSE(PageCapture::ParseSize(bad)) << bad;
  // The page's numbers have a point whatever the locale's decimal mark.
  testsupport::CommaLocale locale(::testing::TempDir());
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma";
  EXPECT_EQ(PageCapture::ParseSize("800.5,1.25e4"), std::make_optional(std::make_pair(800.5, 12500.0)));
}

// A real tab in a window of its own, with the real clock: the page's answer
// and WebKit's pictures take real time.
class PageCaptureViewTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page",
                  {.body = "<!doctype html><html><head><title>Essai</title></head>"
                           "<body style='margin:0'><div style='height:2400px;background:#3060c0'></div>"
                           "<div class='ad-slot' style='display:inline-block;width:50px;height:50px'>"
                           "</div></body></html>"});
    tab_ = std::make_unique<BrowserTab>(nullptr, testsupport::Notes(), platform::WebViewOptions{});
    window_ = std::make_unique<platform::Window>();
    window_->Resize(600, 400);
    tab_->Web().PlaceIn(*window_, {0, 0, 600, 400});
    window_->Show();
    tab_->LoadURL(server_.URL("/page"));
    ASSERT_TRUE(WaitUntil([&] { return tab_->State().PageTitle() == "Essai" && !tab_->Web().IsLoading(); }));
    platform::dialogs::testing::SetAlertHook([this](const std::string& text) { alert_ = text; });
  }
  void TearDown() override {
    platform::dialogs::testing::SetAlertHook(nullptr);
    platform::dialogs::testing::SetChooseSaveHook(nullptr);
    tab_.reset();
    window_.reset();
    DisplayTest::TearDown();
  }

  // Captures into folder/name as the user chose it; the picture written, if any.
  std::optional<platform::Picture> Capture(bool full, const std::string& chosen, const std::string& written) {
    platform::dialogs::testing::SetChooseSaveHook([this, chosen](const std::string& suggested) {
      suggested_ = suggested;
      return std::make_optional((home_.Root() / chosen).string());
    });
    PageCapture::Start(&tab_->Capturing(), full, "Essai: 1/2");
    EXPECT_TRUE(PageCapture::Busy());
    PageCapture::Start(&tab_->Capturing(), !full, "ignored while busy");
    EXPECT_TRUE(WaitUntil([] { return !PageCapture::Busy(); }));
    const auto bytes = platform::files::ReadFile(home_.Root() / written);
    if (!bytes.ok()) return std::nullopt;
    return platform::Picture::Decode(bytes.data);
  }

  std::string Script(const std::string& script) { return RunScriptText(tab_->Web(), script); }
  void ExpectTop16000PixelsOfALongZoomedPage();

  testsupport::LoopbackServer server_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<BrowserTab> tab_;
  std::string suggested_, alert_;
};

TEST_F(PageCaptureViewTest, VisibleAreaAndWholePageAsPicturesAndThePageIsPutBack) {
  Script("window.scrollTo(0, 500)");
  const auto visible = Capture(false, "vue", "vue.png");
  EXPECT_EQ(suggested_, "Essai- 1-2.png");
  ASSERT_TRUE(visible) << alert_;
  EXPECT_EQ(visible->Width(), 600);
  EXPECT_EQ(visible->Height(), 400);
  EXPECT_EQ(Script("window.scrollY"), "500");  // a visible-area capture never scrolls

  const auto whole = Capture(true, "entiere.PNG", "entiere.PNG");
  ASSERT_TRUE(whole) << alert_;
  EXPECT_GE(whole->Height(), 2400);
  EXPECT_EQ(alert_, "");
  // The ad came back with its own inline display, and the page to where it was.
  EXPECT_EQ(Script("document.querySelector('.ad-slot').style.display"), "inline-block");
  EXPECT_EQ(Script("document.querySelector('.ad-slot').style.getPropertyPriority('display')"), "");
  EXPECT_EQ(Script("window.scrollY"), "500");
  EXPECT_EQ(Script("String(window.__dorvCapBusy)"), "false");
  EXPECT_EQ(tab_->State().PageTitle(), "Essai");
}

// A PDF keeps the screen's look: one page the size of the area captured, the
// visible area as the view shows it, the whole page cut at 16,000 pixels.
TEST_F(PageCaptureViewTest, ANameEndingInPdfGivesOnePageOfTheCapturedArea) {
  Script("document.querySelector('div').style.height = '30000px'");
  struct Case {
    bool full;
    const char* name;
    double width, height;
  };
  for (const Case& c : {Case{false, "vue.Pdf", 600, 400}, Case{true, "entiere.pdf", 600, 16000}}) {
    EXPECT_FALSE(Capture(c.full, c.name, c.name));
    EXPECT_EQ(alert_, "");
    const auto pdf = platform::PdfDocument::Open((home_.Root() / c.name).string());
    ASSERT_TRUE(pdf) << c.name;
    EXPECT_EQ(pdf->PageCount(), 1) << c.name;
    EXPECT_NEAR(pdf->PageWidth(0), c.width, 1) << c.name;
    EXPECT_NEAR(pdf->PageHeight(0), c.height, 1) << c.name;
    // The page's own blue, not paper white.
    const platform::Color mid = pdf->RenderPage(0, 0.25).PixelAt(75, 50);
    EXPECT_LT(mid.Red(), 90) << c.name;
    EXPECT_GT(mid.Blue(), 160) << c.name;
  }
}

// A page taller than any picture WebKit makes in one piece, zoomed: its top
// 16,000 pixels, each band where it belongs.
void PageCaptureViewTest::ExpectTop16000PixelsOfALongZoomedPage() {
  Script("var d=document.querySelector('div');d.style.height='15000px';"
         "d.insertAdjacentHTML('afterend','<div style=\"height:1000px;background:#e02020\"></div>"
         "<div style=\"height:24000px;background:#20a040\"></div>')");
  tab_->Web().SetZoom(1.2);
  const auto whole = Capture(true, "longue.png", "longue.png");
  ASSERT_TRUE(whole) << alert_;
  EXPECT_EQ(alert_, "");
  EXPECT_NEAR(whole->Height(), 16000 * 1.2, 2);
  if (const char* folder = std::getenv("DORV_CAPTURE_SHOT"))
    std::ofstream(std::string(folder) + "/long_capture.png", std::ios::binary)
        << whole->Scaled(whole->Width() / 8, whole->Height() / 8).EncodePNG();
  for (const auto& [css_y, red] : {std::pair{100, false}, {14900, false}, {15100, true}, {15900, true}}) {
    const platform::Color c = whole->PixelAt(50, static_cast<int>(css_y * 1.2));
    EXPECT_EQ(c.Red() > 180 && c.Blue() < 80, red) << css_y;
    if (!red) EXPECT_GT(c.Blue(), 160) << css_y;
  }
}

TEST_F(PageCaptureViewTest, ALongZoomedPageGivesItsTop16000Pixels) { ExpectTop16000PixelsOfALongZoomedPage(); }

// The page gives its zoomed scroll positions with a fraction, written with a
// point whatever the locale's decimal mark.
TEST_F(PageCaptureViewTest, ALongZoomedPageGivesItsTop16000PixelsUnderACommaLocale) {
  testsupport::CommaLocale locale(home_.Root());
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma";
  ExpectTop16000PixelsOfALongZoomedPage();
}

// A fixed header and a stuck heading show once in the picture of the whole
// page, where its top has them, however many bands it is pictured in; both
// are as they were afterwards.
TEST_F(PageCaptureViewTest, FixedAndStuckElementsShowOnceInAWholePage) {
  Script("document.body.insertAdjacentHTML('afterbegin',"
         "'<div id=bar style=\"position:fixed;top:0;left:0;width:100%;height:40px;background:#e02020\"></div>');"
         "document.querySelector('div[style*=\"3060c0\"]').insertAdjacentHTML('afterend',"
         "'<h2 id=stuck style=\"position:sticky;top:0;margin:0;height:60px;background:#20a040\"></h2>"
         "<div style=\"height:2400px;background:#3060c0\"></div>')");
  const auto whole = Capture(true, "collants.png", "collants.png");
  ASSERT_TRUE(whole) << alert_;
  ASSERT_GE(whole->Height(), 4800);
  // Runs of red and of green rows down the picture, as [first row, rows).
  auto runs = [&](auto is) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < whole->Height(); ++y) {
      if (!is(whole->PixelAt(300, y))) continue;
      if (!found.empty() && found.back().first + found.back().second == y)
        ++found.back().second;
      else
        found.push_back({y, 1});
    }
    return found;
  };
  const auto red = runs([](platform::Color c) { return c.Red() > 180 && c.Green() < 80 && c.Blue() < 80; });
  const auto green = runs([](platform::Color c) { return c.Green() > 130 && c.Red() < 80 && c.Blue() < 100; });
  const double scale = whole->Width() / 600.0;
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].first, 0);
  EXPECT_NEAR(red[0].second, 40 * scale, 2);
  ASSERT_EQ(green.size(), 1u);
  EXPECT_NEAR(green[0].first, 2400 * scale, 2);
  EXPECT_NEAR(green[0].second, 60 * scale, 2);
  EXPECT_EQ(Script("getComputedStyle(document.getElementById('bar')).display"), "block");
  EXPECT_EQ(Script("document.getElementById('stuck').style.position"), "sticky");
}

// A picture that cannot be written says where it was to go and why, not that the page was not ready.
TEST_F(PageCaptureViewTest, APictureThatCannotBeWrittenNamesItsFolderAndWhy) {
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  const fs::path gone = home_.Root() / "gone";
  const fs::path locked = home_.Root() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    fs::path folder;
    std::string said;
  };
  std::vector<Case> cases = {{gone, "The capture could not be saved: the folder “" + gone.string() + "” does not exist."}};
  // The superuser writes in any folder of a writable disk.
  if (geteuid() != 0)
    cases.push_back({locked, "The capture could not be saved: you may not write in the folder “" + locked.string() + "”."});
  for (const Case& c : cases) {
    alert_.clear();
    const std::string chosen = fs::relative(c.folder / "shot.png", home_.Root()).string();
    EXPECT_FALSE(Capture(false, chosen, chosen));
    EXPECT_EQ(alert_, c.said);
  }
  // The dialog that asked was the capture's own.
  EXPECT_EQ(platform::dialogs::testing::LastChooser().title, "Save capture");
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(PageCaptureViewTest, AMalformedAnswerEndsWithTheFailureText) {
  Script("window.__dorvCapBusy = true");  // an earlier preparation still holds the page: no answer
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  platform::dialogs::testing::SetChooseSaveHook([this](const std::string& suggested) {
    suggested_ = suggested;
    return std::make_optional((home_.Root() / "x").string());
  });
  PageCapture::Start(&tab_->Capturing(), false, " ");
  EXPECT_EQ(suggested_, "Capture.png");
  ASSERT_TRUE(PageCapture::Busy());
  PageCapture::Ready(tab_->Capturing(), "800");  // a malformed answer ends it at once
  EXPECT_FALSE(PageCapture::Busy());
  EXPECT_EQ(alert_, "The capture did not succeed. Try again once the page has fully loaded.");
  EXPECT_FALSE(platform::files::Exists(home_.Root() / "x.png"));

  Settings::Language().AppLanguage = "fr";
  Loc::testing::Reset();
  PageCapture::Start(&tab_->Capturing(), false, " ");
  ASSERT_TRUE(PageCapture::Busy());
  PageCapture::Ready(tab_->Capturing(), "800");
  EXPECT_EQ(alert_, PageCapture::kFailed);
}

}  // namespace
