// Writing the new-tab page, as every new tab does: 30 tiles with icons, 5
// recent pages, 3 downloads and a 1,920-pixel background picture embedded.
// Measures a write that changes the page, one that finds it unchanged, and
// (under a display) the time from the write to the page's first paint.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/numbers.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "profile/profile.h"
#include "newtab/new_tab_background.h"
#include "newtab/new_tab_page.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "tab/habits.h"
#include "window/main_window.h"
#include "support/main_window_probe.h"

namespace {

std::string Host(int i) { return "site" + std::to_string(i) + ".example"; }

// A picture with fine detail everywhere, so that its JPEG is as large as a photograph's.
platform::Picture Noise(int width, int height) {
  platform::Picture picture(width, height);
  std::mt19937 random(7);
  picture.Paint([&](platform::Graphics& g) {
    for (int y = 0; y < height; y += 8)
      for (int x = 0; x < width; x += 8) {
        g.SetColor(platform::Color::Hex(random() & 0xFFFFFF));
        g.FillRect(x, y, 8, 8);
      }
  });
  return picture;
}

NewTabPage::Inputs Prepare() {
  static NewTabPage::Inputs inputs = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dorv-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
    Settings::Load();
    Settings::Privacy().KeepHistory = true;
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Profile::Current().Favorites().Clear();
    for (int i = 0; i < 40; ++i) {
      Settings::History().EditURLs().push_back("https://www." + Host(i) + "/page");
      Settings::History().EditTitles().push_back("Page of site " + std::to_string(i));
      Favicons::Store("www." + Host(i), Noise(32, 32));
    }
    Habits::EnsureLoaded();
    for (int i = 0; i < 40; ++i) Habits::Add(Settings::History().URLs()[static_cast<std::size_t>(i)], 100 - i);
    platform::files::WriteFileAtomic(NewTabBackground::ImageFile(), Noise(1920, 1080).EncodeJPEG(82));
    NewTabPage::Inputs made;
    made.weather = true;
    made.engine_name = "Bing";
    made.engine_url = "https://www.bing.com/search";
    made.background = NewTabBackground::PageAddress();
    made.downloads = {
        {"a.zip", "", "Terminé — 12 Mo"}, {"b.pdf", "", "3 Mo sur 8 Mo"}, {"", "c.iso", "Échec"}};
    return made;
  }();
  return inputs;
}

void BM_WriteChangedPage(benchmark::State& state) {
  NewTabPage::Inputs inputs = Prepare();
  int turn = 0;
  for (auto _ : state) {
    inputs.config = "bg=aurora;favs=" + std::to_string(turn++ % 10);
    inputs.background = NewTabBackground::PageAddress();
    benchmark::DoNotOptimize(NewTabPage::Write(Profile::Current().Favorites(), inputs));
  }
  state.counters["page_bytes"] = static_cast<double>(
      platform::files::FileSize(platform::files::TempFolder() / NewTabPage::kFileName).value_or(0));
}
BENCHMARK(BM_WriteChangedPage)->Unit(benchmark::kMillisecond);

void BM_WriteUnchangedPage(benchmark::State& state) {
  NewTabPage::Inputs inputs = Prepare();
  for (auto _ : state) {
    inputs.background = NewTabBackground::PageAddress();
    benchmark::DoNotOptimize(NewTabPage::Write(Profile::Current().Favorites(), inputs));
  }
}
BENCHMARK(BM_WriteUnchangedPage)->Unit(benchmark::kMillisecond);

// The steps of writing the page, one by one, to see where the time goes.
void BM_Step(benchmark::State& state, int step) {
  NewTabPage::Inputs inputs = Prepare();
  const std::string page = NewTabPage::Fill(NewTabPage::Template(), Profile::Current().Favorites(), inputs);
  for (auto _ : state) {
    switch (step) {
      case 0: benchmark::DoNotOptimize(NewTabPage::Template()); break;
      case 1: benchmark::DoNotOptimize(NewTabPage::TilesSlot(Profile::Current().Favorites())); break;
      case 2: benchmark::DoNotOptimize(NewTabPage::RecentSlot()); break;
      case 3: benchmark::DoNotOptimize(NewTabBackground::PageAddress()); break;
      case 4: benchmark::DoNotOptimize(NewTabPage::Fill(page, Profile::Current().Favorites(), inputs)); break;
      case 5: benchmark::DoNotOptimize(PageFile::Write(NewTabPage::kFileName, page)); break;
    }
  }
}
BENCHMARK_CAPTURE(BM_Step, template, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, tiles, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, recent, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, picture, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, fill, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Step, page_file, 5)->Unit(benchmark::kMillisecond);

// From the start of a write to the first contentful paint of the page in a
// fresh web view, as a new tab shows it, with and without a web process made
// ready beforehand. Needs a display (Xvfb); skipped without.
void BM_NewTabFirstPaint(benchmark::State& state) {
  NewTabPage::Inputs inputs = Prepare();
  std::string error;
  if (!platform::InitToolkitForTests(&error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  platform::Window window;
  window.Show();
  // As the browser does: the new view starts in a web process made ready beforehand.
  platform::WebView::KeepSpareProcess(state.range(0) != 0);
  int turn = 0;
  for (auto _ : state) {
    if (state.range(0)) {  // the next spare is made, then its process starts
      platform::RunLoopUntil([] { return platform::WebView::SpareProcessReady(); }, 60000);
      platform::RunLoopUntil([] { return false; }, 2000);
    }
    auto web = std::make_unique<platform::WebView>();
    web->PlaceIn(window, {0, 0, 1280, 800});
    bool loaded = false;
    web->OnLoadFinished = [&] { loaded = true; };
    inputs.config = "favs=" + std::to_string(10 - turn++ % 2);  // a page that changed, as after a visit
    const double start_ms = platform::WallSeconds() * 1000;
    web->LoadURL(NewTabPage::Write(Profile::Current().Favorites(), inputs));
    if (!platform::RunLoopUntil([&] { return loaded; }, 60000)) {
      state.SkipWithError("the page did not load");
      return;
    }
    // The page's own record of its first paint, on the wall clock.
    std::string painted;
    bool answered = false;
    const char* probe =
        "(function(){var p=performance.getEntriesByName('first-contentful-paint')[0];"
        "return p?String(performance.timeOrigin+p.startTime):''})()";
    for (int probes = 0; painted.empty() && probes < 3000; ++probes) {
      answered = false;
      web->RunScript(probe, [&](const platform::ScriptResult& r) {
        painted = r.ok ? r.text : "x";
        answered = true;
      });
      platform::RunLoopUntil([&] { return answered; }, 60000);
    }
    if (painted.empty() || painted == "x") {
      state.SkipWithError("no paint timing in this web view");
      return;
    }
    state.SetIterationTime((Numbers::Val(painted) - start_ms) / 1000);
  }
}
BENCHMARK(BM_NewTabFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->ArgName("spare")
    ->Arg(0)
    ->Arg(1);

// The wall time (ms) at which the view first painted its page after start_ms: the page's first
// contentful paint when that came later, else (a page made ahead, painted while hidden) the first
// frame the page drew once shown. 0 when the view tells neither.
double FirstPaintAfter(platform::WebView& web, double start_ms, bool* made_ahead) {
  web.RunScript(
      "requestAnimationFrame(function(){window.dorvFrame=performance.timeOrigin+performance.now()});");
  const char* probe =
      "(function(){var p=performance.getEntriesByName('first-contentful-paint')[0];"
      "return (p?String(performance.timeOrigin+p.startTime):'0')+' '+(window.dorvFrame||0)})()";
  for (int probes = 0; probes < 3000; ++probes) {
    std::string answer;
    bool answered = false;
    web.RunScript(probe, [&](const platform::ScriptResult& r) {
      answer = r.ok ? r.text : "x";
      answered = true;
    });
    platform::RunLoopUntil([&] { return answered; }, 60000);
    if (answer == "x") return 0;
    const std::size_t space = answer.find(' ');
    if (space == std::string::npos) continue;
    const double painted = Numbers::Val(answer.substr(0, space)), frame = Numbers::Val(answer.substr(space + 1));
    if (painted > start_ms) return painted;
    if (painted > 0 && frame > 0) {
      *made_ahead = true;
      return frame;
    }
  }
  return 0;
}

double Percentile95(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t rank = (values.size() * 95 + 99) / 100;  // nearest rank
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// The window's new-tab command (Ctrl+T) to the first paint of the start page in
// that tab, against a blank about:blank tab opened the same way in the same run.
// A blank page paints nothing contentful: its time is when the window sees it
// loaded, which comes no later than its first frame. Each round opens one of
// each, then closes both. With Arg(1), the first tab visits a page of its own
// just before each Ctrl+T (once it has loaded), as a user opens a tab after
// reading one: the visit changes what the start page shows, so the one made
// ahead has to follow it. Needs a display (Xvfb); skipped without.
void BM_CtrlTToFirstPaint(benchmark::State& state) {
  const bool after_visit = state.range(0) != 0;
  Prepare();
  std::string error;
  if (!platform::InitToolkitForTests(&error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  platform::WebView::KeepSpareProcess(true);
  MainWindow* window = MainWindow::Open(Profile::Current());
  platform::RunLoopUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }, 60000);
  std::vector<double> start_page, blank, command, page_loaded;
  int taken_ready = 0;  // start pages that were made ahead and painted before being shown
  int visits = 0;
  const std::filesystem::path visit_folder = Settings::DataFolder() / "visits";
  std::filesystem::create_directories(visit_folder);
  // The start page made ahead, loaded out of sight. It takes the spare web process and keeps none
  // other started while it waits, so the spare is no sign of rest once it is made.
  auto ready_loaded = [&] {
    BrowserTab* ready = MainWindowProbe::ReadyStartPage(*window);
    return ready && ready->HasView() && !ready->State().IsLoading() && ready->Web().FinishedALoad() &&
           ready->State().PageURL() == OwnPage::FileURL(NewTabPage::kFileName);
  };
  auto open = [&](const std::string& url, bool paint) -> double {
    // As on an idle machine: what the last tab took (the start page made ahead, in the spare web
    // process made before it) is made and loaded again.
    platform::RunLoopUntil(ready_loaded, 60000);
    platform::RunLoopUntil([] { return false; }, 2000);
    if (after_visit && paint) {
      // A page never seen before, so that the visit is new to the history and the start page.
      const std::filesystem::path page = visit_folder / ("visit-" + std::to_string(++visits) + ".html");
      platform::files::WriteFileAtomic(page, "<!doctype html><title>Visit " + std::to_string(visits) +
                                                 "</title><h1>A page read before a new tab</h1>");
      BrowserTab* first = window->CurrentTab();
      const std::string address = "file://" + page.string();
      window->NavigateTo(address);
      if (!platform::RunLoopUntil(
              [&] { return first->State().PageURL() == address && !first->State().IsLoading(); }, 60000))
        return -1;
    }
    const int before = window->Tabs().Count();
    const double start_ms = platform::WallSeconds() * 1000;
    window->NewTab(url);
    if (paint) command.push_back(platform::WallSeconds() * 1000 - start_ms);
    BrowserTab* tab = window->Tabs().Count() > before ? window->CurrentTab() : nullptr;
    if (!tab) return -1;
    const std::string want = url.empty() ? OwnPage::FileURL(NewTabPage::kFileName) : url;
    if (!platform::RunLoopUntil([&] { return tab->State().PageURL() == want && !tab->State().IsLoading(); }, 60000)) return -1;
    const double loaded_ms = platform::WallSeconds() * 1000;
    if (paint) page_loaded.push_back(loaded_ms - start_ms);
    bool made_ahead = false;
    const double painted_ms = paint ? FirstPaintAfter(tab->Web(), start_ms, &made_ahead) : loaded_ms;
    if (made_ahead) ++taken_ready;
    return painted_ms > 0 ? painted_ms - start_ms : -1;
  };
  for (auto _ : state) {
    const double page = open("", true);
    const double empty = open("about:blank", false);
    if (page < 0 || empty < 0) {
      state.SkipWithError("a tab did not load or gave no paint timing");
      break;
    }
    start_page.push_back(page);
    blank.push_back(empty);
    state.SetIterationTime(page / 1000);
    while (window->Tabs().Count() > 1) window->CloseTabQuiet(window->Tabs().Count() - 1);
  }
  const double page_p95 = Percentile95(start_page), blank_p95 = Percentile95(blank);
  state.counters["start_page_p95_ms"] = page_p95;
  state.counters["blank_p95_ms"] = blank_p95;
  // Where the time goes: the command itself (view made, page written), and the page loaded.
  state.counters["command_p95_ms"] = Percentile95(command);
  state.counters["start_page_loaded_p95_ms"] = Percentile95(page_loaded);
  state.counters["ratio_p95"] = blank_p95 > 0 ? page_p95 / blank_p95 : 0;
  state.counters["made_ahead"] = taken_ready;
  state.SetLabel(after_visit ? "after a visit" : "at rest");
  window->Close();
  platform::RunLoopUntil([] { return false; }, 200);
  platform::WebView::KeepSpareProcess(false);
}
BENCHMARK(BM_CtrlTToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
