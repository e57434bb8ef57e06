// Selecting another tab (Ctrl+Tab) to the first frame its page draws once shown.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/numbers.h"
#include "platform/loop.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "profile/profile.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

// The wall time (ms) of the first frame the view draws after now, 0 when it tells none.
double NextFrame(platform::WebView& web) {
  // The page stamps its own next frame as timeOrigin plus now, wall-clock milliseconds since the
  // epoch, so how late the probes below read it doesn't change the figure.
  web.RunScript("window.dorvFrame=0;requestAnimationFrame(function(){"
                "window.dorvFrame=performance.timeOrigin+performance.now()});");
  // Each probe is a script round trip; 0 means the frame hasn't come yet, and a failed script ends
  // the wait with 0.
  for (int probes = 0; probes < 3000; ++probes) {
    std::string answer;
    bool answered = false;
    web.RunScript("String(window.dorvFrame||0)", [&](const platform::ScriptResult& r) {
      answer = r.ok ? r.text : "x";
      answered = true;
    });
    platform::RunLoopUntil([&] { return answered; }, 60000);
    if (answer == "x") return 0;
    if (answer != "0") return Numbers::Val(answer);
  }
  return 0;
}

void BM_TabSwitch(benchmark::State& state) {
  const auto folder = bench::ScratchProfile("dorv-tab-switch");
  std::string error;
  if (!platform::InitToolkitForTests(&error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  std::vector<std::string> urls;
  for (int i = 0; i < 3; ++i) {
    const auto file = folder / ("page" + std::to_string(i) + ".html");
    // The colours come out as #048, #348 and #648, so each page looks different.
    std::ofstream(file) << "<!doctype html><title>P" << i << "</title><body style='background:#" << (i * 3)
                        << "48'><h1>Page " << i << "</h1>" << std::string(2000, 'x') << "</body>";
    urls.push_back("file://" + file.string());
  }
  MainWindow* window = MainWindow::Open(Profile::Current());
  platform::RunLoopUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }, 60000);
  for (const std::string& url : urls) window->NewTab(url);
  // Every tab from 1 on is shown and loaded before the timing, so no page load falls into a
  // measured switch.
  for (int i = 1; i < window->Tabs().Count(); ++i) {
    window->SelectTab(i);
    BrowserTab* tab = window->CurrentTab();
    platform::RunLoopUntil([&] { return !tab->State().IsLoading() && !tab->State().PageTitle().empty(); }, 60000);
  }
  int next = 1;
  for (auto _ : state) {
    // Taken before the selection, so the switch itself counts as well as the wait for the frame.
    const double start_ms = platform::WallSeconds() * 1000;
    window->SelectTab(next);
    BrowserTab* tab = window->CurrentTab();
    const double frame_ms = tab ? NextFrame(tab->Web()) : 0;
    if (frame_ms <= 0) {
      state.SkipWithError("the shown tab drew no frame");
      break;
    }
    // Milliseconds to the seconds that manual timing expects.
    state.SetIterationTime((frame_ms - start_ms) / 1000);
    // Cycles through 1 to Count - 1, leaving out tab 0: with four tabs, 1, 2, 3, then 3 % 3 + 1 =
    // 1.
    next = next % (window->Tabs().Count() - 1) + 1;
  }
  window->Close();
  // The condition never holds, so the loop turns for the full 200 ms after the close.
  platform::RunLoopUntil([] { return false; }, 200);
}
BENCHMARK(BM_TabSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
