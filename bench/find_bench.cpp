// Find in page on a long page (about the size of a large reference page:
// 3,000 paragraphs), typed a letter at a time as the find bar does, against
// one bare search of WebKit's find controller for the whole word on the same
// page. Each figure runs from the last key (or the bare search) to WebKit's
// answer, the page then showing the match. Needs a display (Xvfb).

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <string>

#include "platform/loop.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "platform/window.h"

namespace {

constexpr const char* kWord = "getcwd";
constexpr int kKeyGapMs = 60;  // a quick typist

const std::string& LongPage() {
  static const std::string page = [] {
    std::string html = "<!doctype html><meta charset=utf-8><title>long</title><body>";
    for (int i = 0; i < 3000; ++i) {
      html += "<p>Paragraph " + std::to_string(i) +
              ": the generic operating system interface gets the environment, changes the current "
              "directory, creates processes and reads their exit codes, given the right settings.";
      if (i == 2800) html += " os." + std::string(kWord) + "() returns the working directory.";
      html += "</p>";
    }
    return html;
  }();
  return page;
}

bool Display(benchmark::State& state) {
  std::string error;
  if (platform::InitToolkitForTests(&error)) return true;
  state.SkipWithError(("no display: " + error).c_str());
  return false;
}

// Ours: the word typed a letter at a time through the web view's find.
void BM_FindTypedByTheBar(benchmark::State& state) {
  if (!Display(state)) return;
  platform::Window window;
  window.Show();
  platform::WebView web;
  web.PlaceIn(window, {0, 0, 1100, 760});
  bool loaded = false;
  web.OnLoadFinished = [&] { loaded = true; };
  web.LoadHTML(LongPage(), "http://bench.test/");
  platform::RunLoopUntil([&] { return loaded; }, 60000);
  int counted = -1;
  web.OnFindCounted = [&](int total) { counted = total; };
  for (auto _ : state) {
    web.FindFinish();
    counted = -1;
    std::string typed;
    gint64 last_key = 0;
    for (const char c : std::string(kWord)) {
      typed += c;
      web.FindStart(typed, 2500);
      last_key = g_get_monotonic_time();
      if (typed.size() < std::string(kWord).size()) platform::RunLoopUntil([] { return false; }, kKeyGapMs);
    }
    platform::RunLoopUntil([&] { return counted >= 0; }, 60000);
    state.SetIterationTime(static_cast<double>(g_get_monotonic_time() - last_key) / 1e6);
    if (counted != 1) state.SkipWithError("the word was not found once");
  }
}
BENCHMARK(BM_FindTypedByTheBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Bare: WebKit's find controller, with nothing of ours around it. Typed: one
// search per key, as the same typing would start them (the time runs from the
// last key); else one search for the whole word.
void BM_FindBareController(benchmark::State& state) {
  if (!Display(state)) return;
  const bool typed = state.range(0) != 0;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  bool loaded = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer data) {
                     if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                   }),
                   &loaded);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), LongPage().c_str(), "http://bench.test/");
  platform::RunLoopUntil([&] { return loaded; }, 60000);
  WebKitFindController* finder = webkit_web_view_get_find_controller(WEBKIT_WEB_VIEW(view));
  int answers = 0;
  g_signal_connect(finder, "found-text", G_CALLBACK(+[](WebKitFindController*, guint, gpointer data) {
                     ++*static_cast<int*>(data);
                   }),
                   &answers);
  const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
  const std::string word = kWord;
  for (auto _ : state) {
    webkit_find_controller_search_finish(finder);
    answers = 0;
    gint64 start = g_get_monotonic_time();
    int asked = 0;
    for (std::size_t i = typed ? 1 : word.size(); i <= word.size(); ++i) {
      if (asked > 0) platform::RunLoopUntil([] { return false; }, kKeyGapMs);
      webkit_find_controller_search(finder, word.substr(0, i).c_str(), options, 2500);
      ++asked;
      start = g_get_monotonic_time();
    }
    platform::RunLoopUntil([&] { return answers >= asked; }, 60000);
    state.SetIterationTime(static_cast<double>(g_get_monotonic_time() - start) / 1e6);
  }
  gtk_widget_destroy(window);
}
BENCHMARK(BM_FindBareController)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ArgName("typed")
    ->Arg(0)
    ->Arg(1);

}  // namespace
