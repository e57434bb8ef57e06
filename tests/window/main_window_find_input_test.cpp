// The find bar and the PDF bar by real typing and clicks: live search with
// its counter, stepping with Return, Shift-Return and the buttons, no result,
// Escape, Ctrl+G, a PDF's own text, the PDF bar's buttons and percentage,
// and a web app's window, which shows a PDF without the bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "commands/page_bars.h"
#include "core/numbers.h"
#include "core/settings_downloads.h"
#include "pageservices/pdf_bar.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/open_file.h"
#include "platform/pointer_input.h"
#include "platform/snapshot.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "theme/theme.h"
#include "webapps/webapps.h"
#include "window/input_window_fixture.h"
#include "support/find_marks.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"

namespace {

using testinput::Xdo;
using testsupport::MarkedBands;
using testsupport::Response;

// A one-page PDF that says text, its cross-reference table counted out.
std::string OnePagePdf(const std::string& text) {
  const std::string stream = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
      "/Contents 4 0 R >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

class MainWindowFindInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    server_.Route("/find", Response{.body = "<!doctype html><title>find</title><meta charset=utf-8>"
                                            "<p>Été</p><p>autre chose</p><p>ete</p>"});
    server_.Route("/doc.pdf", Response{.content_type = "application/pdf", .body = OnePagePdf("Rapport annuel")});
    platform::testing::SetOpenFileHook([this](const std::string& app, const std::string& path) {
      opened_.push_back(app + " " + path);
      return true;
    });
  }
  void TearDown() override {
    platform::testing::SetOpenFileHook(nullptr);
    InputWindowFixture::TearDown();
  }

  MainWindow* OpenFocused(const std::string& page) {
    MainWindow* window = OpenAt({page}, {60, 60, 1100, 760});
    window->Present();
    EXPECT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); }));
    return window;
  }
  static PageBars& Bars(MainWindow* window) { return MainWindowProbe::Bars(*window); }
  static bool Type(const std::string& text) { return Xdo({"type", "--delay", "40", text}); }
  static bool Key(const std::string& key) { return Xdo({"key", key}); }
  bool Counter(MainWindow* window, const std::string& text) {
    return WaitUntil([&] { return Bars(window).CounterShown() == text; });
  }
  // The page has counted the last search (its match is selected before).
  static bool Counted(MainWindow* window) {
    return Bars(window).Steps().total >= 0 && Bars(window).CounterShown().ends_with(" sur 8");
  }
  std::string Selected(MainWindow* window) {
    return RunScriptText(window->CurrentTab()->Web(), "window.getSelection().toString()");
  }

  std::vector<std::string> opened_;
};

TEST_F(MainWindowFindInputTest, TypingSearchesLiveAndReturnStepsRoundTheEnds) {
  MainWindow* window = OpenFocused("find");
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return Bars(window).FindShown() && MainWindowProbe::Controls(*window).FindField.HasFocus(); }));
  ASSERT_TRUE(Type("ete"));
  ASSERT_TRUE(Counter(window, "1 sur 2"));
  EXPECT_EQ(Selected(window), "Été");  // accents and case folded, the first match current
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(Counter(window, "2 sur 2"));
  EXPECT_EQ(Selected(window), "ete");
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(Counter(window, "1 sur 2"));
  EXPECT_EQ(Selected(window), "Été");
  ASSERT_TRUE(Key("shift+Return"));
  ASSERT_TRUE(Counter(window, "2 sur 2"));
  EXPECT_EQ(Selected(window), "ete");

  // A word the page lacks: no result; rubbing it out searches again.
  ASSERT_TRUE(Type("zq"));
  ASSERT_TRUE(Counter(window, "Aucun résultat"));
  ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(Counter(window, "1 sur 2"));

  // The buttons step too.
  ASSERT_TRUE(testinput::ClickAt(MainWindowProbe::Controls(*window).FindNextButton, 16, 14));
  ASSERT_TRUE(Counter(window, "2 sur 2"));
  ASSERT_TRUE(testinput::ClickAt(MainWindowProbe::Controls(*window).FindPrevButton, 16, 14));
  ASSERT_TRUE(Counter(window, "1 sur 2"));

  // Escape in the field hides the bar, the counter and the marks; the text stays for next time.
  ASSERT_TRUE(testinput::ClickAt(MainWindowProbe::Controls(*window).FindField, 200, 13));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).FindField.HasFocus(); }));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !Bars(window).FindShown() && !MainWindowProbe::Controls(*window).FindField.IsVisible(); }));
  EXPECT_EQ(Bars(window).CounterShown(), "");
  EXPECT_FALSE(Bars(window).Counter().IsVisible());
  EXPECT_EQ(MainWindowProbe::Bars(*window).FindText(), "ete");

  // Ctrl+G with the bar hidden opens it and searches the text again.
  MainWindowProbe::Controls(*window).FindField.SetText("autre");
  ASSERT_TRUE(Key("ctrl+g"));
  ASSERT_TRUE(WaitUntil([&] { return Bars(window).FindShown(); }));
  ASSERT_TRUE(Counter(window, "1 sur 1"));
  // The field holds its text selected, and the desktop keeps one selection:
  // the page shows its match again at the next step.
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return Selected(window) == "autre"; }));
  ASSERT_TRUE(testinput::ClickAt(MainWindowProbe::Controls(*window).FindCloseButton, 16, 14));
  ASSERT_TRUE(WaitUntil([&] { return !Bars(window).FindShown() && Bars(window).CounterShown().empty(); }));

  // Shown again, the bar searches its text and holds it selected: typing replaces it.
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(Counter(window, "1 sur 1"));
  ASSERT_TRUE(Type("ete"));
  ASSERT_TRUE(Counter(window, "1 sur 2"));
  EXPECT_EQ(MainWindowProbe::Bars(*window).FindText(), "ete");
}

TEST_F(MainWindowFindInputTest, EveryMatchIsMarkedAndTheCounterNamesTheSelectedOne) {
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += "<p>ligne " + std::to_string(i) + " : un été chaud</p>";
  server_.Route("/eight", Response{.body = "<!doctype html><title>huit</title><meta charset=utf-8>"
                                           "<style>body{font-size:20px;background:#fff}</style>" + lines});
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "e ";
  server_.Route("/many", Response{.body = "<!doctype html><title>beaucoup</title><p>" + many});
  MainWindow* window = OpenFocused("eight");
  BrowserTab* tab = window->CurrentTab();
  // The page holds the keyboard first, as after a click in it.
  ASSERT_TRUE(testinput::ClickAt(tab->Web(), 600, 500));
  ASSERT_TRUE(WaitUntil([&] { return tab->Web().HasFocus(); }));
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).FindField.HasFocus(); }));
  ASSERT_TRUE(Type("ete"));
  ASSERT_TRUE(Counter(window, "1 sur 8"));
  // Every match shows in the highlight colour, not only the selected one.
  platform::Picture shot;
  EXPECT_TRUE(WaitUntil([&] {
    std::optional<platform::Picture> picture;
    bool done = false;
    tab->Web().Snapshot(0, [&](std::optional<platform::Picture> p) {
      picture = std::move(p);
      done = true;
    });
    if (!WaitUntil([&] { return done; }) || !picture) return false;
    shot = *picture;
    return MarkedBands(shot) == 8;
  })) << MarkedBands(shot);
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT"))
    std::ofstream(std::string(folder) + "/find_marks.png", std::ios::binary) << shot.EncodePNG();

  // Which paragraph holds the page's selection, counted from 1.
  auto selected_line = [&] {
    return RunScriptText(tab->Web(), "String([...document.querySelectorAll('p')].indexOf("
                                     "getSelection().anchorNode&&getSelection().anchorNode.parentNode)+1)");
  };
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(Counter(window, "3 sur 8"));
  EXPECT_EQ(selected_line(), "3");
  // A second search: the counter names the match WebKit selected.
  ASSERT_TRUE(Type(" c"));
  ASSERT_TRUE(WaitUntil([&] { return Counted(window) && Selected(window) == "été c"; }));
  EXPECT_EQ(Bars(window).CounterShown(), selected_line() + " sur 8");

  // Escape takes the marks and the selection away; shown again, the bar's
  // search names its match again.
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return selected_line() != "1"; }));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !Bars(window).FindShown(); }));
  const char* selected_range = "String(getSelection().rangeCount>0&&!getSelection().isCollapsed)";
  EXPECT_TRUE(WaitUntil([&] { return RunScriptText(tab->Web(), selected_range) == "false"; }));
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return Counted(window) && Selected(window) == "été c"; }));
  EXPECT_EQ(Bars(window).CounterShown(), selected_line() + " sur 8");
  ASSERT_TRUE(Key("Escape"));

  // More matches than are counted: says so, never a number that is not the count.
  window->NavigateTo(server_.URL("/many"));
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "beaucoup" && !tab->State().IsLoading(); }));
  MainWindowProbe::Controls(*window).FindField.SetText("");
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).FindField.HasFocus(); }));
  ASSERT_TRUE(Type("e"));
  EXPECT_TRUE(Counter(window, "plus de 2500"));
}

TEST_F(MainWindowFindInputTest, APdfTabFindsItsTextAndItsBarHandsTheFileOver) {
  // Dorv Zelto is installed: a program of that name on the search path.
  const std::filesystem::path bin = home_.Root() / "bin";
  testsupport::WriteText(bin / "dorv-zelto", "#!/bin/sh\n");
  std::filesystem::permissions(bin / "dorv-zelto", std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  Settings::Downloads().DownloadFolderPath = (home_.Root() / "dl").string();
  std::filesystem::create_directories(home_.Root() / "dl");

  MainWindow* window = OpenFocused("find");
  BrowserTab* tab = window->CurrentTab();
  // The viewer lives in a frame of its own origin: it tells its scale and
  // whether its toolbar shows to its wrapping document when asked.
  tab->Web().AddUserScript(
      "if (location.protocol === 'webkit-pdfjs-viewer:') addEventListener('message', (e) => {"
      " if (e.data !== 'probe') return; const v = window.PDFViewerApplication.pdfViewer;"
      " const bar = document.getElementById('toolbarContainer');"
      " parent.postMessage('scale ' + v.currentScale + ' toolbar ' + bar.offsetHeight, '*'); });"
      " else addEventListener('message', (e) => { window.viewerSays = String(e.data); });",
      true);
  auto viewer = [&] {
    RunScriptText(tab->Web(), "viewerSays = ''; document.querySelector('iframe').contentWindow.postMessage('probe', '*')");
    std::string said;
    EXPECT_TRUE(WaitUntil([&] { return !(said = RunScriptText(tab->Web(), "viewerSays")).empty(); }));
    return said;
  };
  auto scale = [&] { return Numbers::Val(viewer().substr(6)); };
  window->NavigateTo(server_.URL("/doc.pdf"));
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF() && !tab->State().IsLoading(); }));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).PdfBar.IsVisible(); }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).PdfBar.Frame().y, 78);  // no favorites bar here

  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).FindField.HasFocus(); }));
  ASSERT_TRUE(Type("annuel"));
  // The viewer lays its text out after the load: until then a search finds
  // nothing, and stepping on no result searches again.
  ASSERT_TRUE(WaitUntil([&] {
    PageBars& bars = Bars(window);
    if (bars.CounterShown() == "Aucun résultat") bars.FindInPage(false);
    return bars.CounterShown() == "1 sur 1";
  }));
  ASSERT_TRUE(Key("Escape"));

  PdfBar& bar = MainWindowProbe::Pdf(*window);
  ASSERT_TRUE(WaitUntil([&] { return bar.PdfTags.size() == 6; }));
  auto click = [&](int index) {
    return testinput::ClickAt(MainWindowProbe::Controls(*window).PdfBar,
                              static_cast<int>(bar.PdfX[static_cast<std::size_t>(index)]) + 8, 16);
  };
  ASSERT_TRUE(click(0));  // "Aperçu"
  ASSERT_TRUE(WaitUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(opened_[0], "default:application/pdf " +
                            (platform::files::TempFolder() / "RezuVid-PDF" / "doc.pdf").string());

  ASSERT_TRUE(click(1));  // "Dorv Zelto" keeps its copy in the download folder
  ASSERT_TRUE(WaitUntil([&] { return opened_.size() == 2; }));
  EXPECT_EQ(opened_[1], "dorv-zelto " + (home_.Root() / "dl" / "doc.pdf").string());

  // The percentage as painted: the zoom group is as wide as its text.
  auto reads = [&](const std::string& percent) {
    const double text = platform::MeasureText(percent, platform::Font{"", 12, false, false}).width;
    return WaitUntil([&] {
      return bar.PdfTags.size() == 6 && std::abs(bar.PdfX[5] - bar.PdfX[4] - (30 + text + 16)) < 0.01;
    });
  };
  EXPECT_TRUE(reads("100 %"));
  // One set of controls: the viewer's toolbar is gone, its frame as wide as before.
  EXPECT_NE(viewer().find(" toolbar 0"), std::string::npos) << viewer();
  const int width = std::stoi(RunScriptText(tab->Web(), "innerWidth"));
  const double fit = scale();
  ASSERT_TRUE(click(5));  // zoom in, twice
  ASSERT_TRUE(WaitUntil([&] { return tab->ZoomLevel() > 1.05; }));
  EXPECT_DOUBLE_EQ(tab->ZoomLevel(), 1.1);
  EXPECT_TRUE(reads("110 %"));
  ASSERT_TRUE(click(5));
  ASSERT_TRUE(WaitUntil([&] { return tab->ZoomLevel() > 1.15; }));
  EXPECT_DOUBLE_EQ(tab->ZoomLevel(), 1.2);
  EXPECT_TRUE(reads("120 %"));
  // The document grows from its page-width fit; the viewer's frame stays unzoomed.
  ASSERT_TRUE(WaitUntil([&] { return std::abs(scale() - fit * 1.2) < 0.01; })) << viewer() << " fit " << fit;
  EXPECT_EQ(RunScriptText(tab->Web(), "innerWidth"), std::to_string(width));

  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye, in both looks
    for (const double mix : {0.0, 1.0}) {
      Theme::testing::SetMix(mix);
      window->RefreshTheme();
      MainWindowProbe::Controls(*window).PdfBar.Invalidate();
      platform::DrainPendingEvents();
      platform::Picture shot;
      WaitUntil([&] { return !(shot = platform::SnapshotContent(*window)).IsEmpty(); });
      std::ofstream(std::string(folder) + (mix > 0 ? "/pdf_tab_dark.png" : "/pdf_tab_light.png"), std::ios::binary)
          << shot.EncodePNG();
    }
    Theme::testing::SetMix(0);
  }
  Settings::Downloads().DownloadFolderPath.clear();
  setenv("PATH", old_path.c_str(), 1);
}

// A PDF's zoom is the viewer's own: the site's pages keep their zoom, and the
// PDF bar reads the zoom in force.
TEST_F(MainWindowFindInputTest, APdfsZoomStaysWithThePdf) {
  MainWindow* window = OpenFocused("find");
  BrowserTab* tab = window->CurrentTab();
  window->NavigateTo(server_.URL("/doc.pdf"));
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF() && !tab->State().IsLoading(); }));
  window->HandleMenu("zoomin");
  window->HandleMenu("zoomin");
  EXPECT_DOUBLE_EQ(tab->ZoomLevel(), 1.2);
  EXPECT_DOUBLE_EQ(tab->Web().Zoom(), 1.0);  // the viewer scales the document, not its frame
  EXPECT_DOUBLE_EQ(Settings::ZoomForURL(server_.URL("/find")), 1.0);  // not the site's

  // The next page of the site shows at the site's zoom, and so after "Taille réelle" and a reload.
  window->NavigateTo(server_.URL("/find"));
  ASSERT_TRUE(WaitUntil([&] { return !tab->IsPDF() && !tab->State().IsLoading() && tab->State().PageTitle() == "find"; }));
  EXPECT_DOUBLE_EQ(tab->ZoomLevel(), 1.0);
  EXPECT_DOUBLE_EQ(tab->Web().Zoom(), 1.0);
  EXPECT_EQ(RunScriptText(tab->Web(), "document.body.style.zoom"), "");

  // Back on the PDF, the bar reads what the viewer shows.
  window->NavigateTo(server_.URL("/doc.pdf"));
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF() && !tab->State().IsLoading(); }));
  EXPECT_DOUBLE_EQ(tab->ZoomLevel(), 1.0);
  EXPECT_DOUBLE_EQ(tab->Web().Zoom(), 1.0);
}

// A web app's window shows a PDF without the bar, its page from the top.
TEST_F(MainWindowFindInputTest, AWebAppWindowShowsNoPdfBar) {
  WebApps::testing::AddInstalled("papiers", "Papiers", server_.URL("/doc.pdf"));
  MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.app = "papiers"});
  ASSERT_EQ(window->WebAppID(), "papiers");
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->IsPDF() && !tab->State().IsLoading() && window->IsVisible(); }));
  platform::DrainPendingEvents();
  EXPECT_TRUE(Bars(window).PdfShown());  // the window knows it shows a PDF
  EXPECT_FALSE(MainWindowProbe::Controls(*window).PdfBar.IsVisible());
  EXPECT_EQ(window->ContentTop(), 0);
  EXPECT_EQ(tab->Web().Frame().y, 0);
}

}  // namespace
