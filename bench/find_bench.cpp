// Find in page on a long page (a large reference page of some 380 functions),
// typed a letter at a time as the find bar does, against
// one bare search of WebKit's find controller for the whole word on the same
// page. Each figure runs from the last key (or the bare search) to WebKit's
// answer, the page then showing the match. Needs a display (Xvfb).

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "platform/window.h"

namespace {

constexpr const char* kWord = "getcwd";
constexpr int kKeyGapMs = 60;  // a quick typist

// A long reference page of a system library, made here: a few hundred functions, each with its
// signature, a paragraph or two, a note and an example, as a large documentation page has them.
// The word stands in a handful of places among names that begin as it does.
const std::string& LongPage() {
  static const std::string page = [] {
    const char* verbs[] = {"get", "set", "ch", "make", "remove", "list", "open", "read", "write", "stat",
                           "lock", "wait", "kill", "spawn", "fork", "scan", "walk", "link", "rename", "sync"};
    const char* nouns[] = {"env", "pid", "uid", "gid", "path", "dir", "mode", "flags", "size", "time",
                           "name", "group", "login", "priority", "affinity", "blocking", "inheritable", "attr"};
    std::string html =
        "<!doctype html><meta charset=utf-8><title>Operating system interfaces</title><style>"
        "body{font:15px/1.5 sans-serif;margin:0 auto;max-width:960px}dt{font-family:monospace;font-weight:bold}"
        "pre{background:#eef;padding:6px}.note{border-left:3px solid #c93;padding-left:8px}</style><body>"
        "<h1>Miscellaneous operating system interfaces</h1>";
    int n = 0;
    for (int section = 0; section < 24; ++section) {
      html += "<h2>" + std::to_string(section + 1) + ". Process and file parameters, part " +
              std::to_string(section + 1) + "</h2><p>These functions and data items provide information and "
              "operate on the current process and user, and on the files and folders it works with.</p><dl>";
      for (int entry = 0; entry < 16; ++entry, ++n) {
        const std::string name = std::string(verbs[(n * 7) % 20]) + nouns[(n * 5) % 18];
        html += "<dt id='os." + name + std::to_string(n) + "'>os." + name + "(path, *, dir_fd=None, follow=True)</dt>"
                "<dd><p>Return the " + nouns[(n * 3) % 18] + " of the " + nouns[(n * 11) % 18] +
                " given, as an integer or a string. On some platforms this may raise an error when the "
                "underlying system call fails; the error then carries the number and message of the call.</p>"
                "<p>This function can support specifying a file descriptor, paths relative to folder "
                "descriptors and not following symbolic links. Changed in version 3." +
                std::to_string(n % 12) + ": accepts a path-like object.</p>"
                "<p class=note>Note: the value is read again on each call; caching it is up to the caller, "
                "who should mind that another thread may change it meanwhile.</p>"
                "<pre>&gt;&gt;&gt; os." + name + "('/tmp')\n" + std::to_string(n * 37 % 1000) + "</pre>";
        if (n % 97 == 40) html += "<p>See also os." + std::string(kWord) + "(), which returns the current folder.</p>";
        html += "</dd>";
      }
      html += "</dl>";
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

// Ours: the long page in a web view of ours, the word typed into its find a
// letter at a time, gap_ms apart. Each run gives the time from the last key
// to the count, the match then selected and marked.
class OurFind {
 public:
  OurFind() {
    window_.Show();
    web_.PlaceIn(window_, {0, 0, 1100, 760});
    bool loaded = false;
    web_.OnLoadFinished = [&] { loaded = true; };
    web_.LoadHTML(LongPage(), "http://bench.test/");
    platform::RunLoopUntil([&] { return loaded; }, 60000);
    web_.OnLoadFinished = nullptr;
    web_.OnFindCounted = [this](int total) { counted_ = total; };
  }
  // Seconds, or a negative number when the word was not found once.
  double Type(int gap_ms) {
    web_.FindFinish();
    counted_ = -1;
    std::string typed;
    gint64 last_key = 0;
    for (const char c : std::string(kWord)) {
      typed += c;
      // Only the last text's count is the answer: a shorter one may be counted during a gap.
      counted_ = -1;
      web_.FindStart(typed, 2500);
      last_key = g_get_monotonic_time();
      if (typed.size() < std::string(kWord).size()) platform::RunLoopUntil([] { return false; }, gap_ms);
    }
    platform::RunLoopUntil([&] { return counted_ >= 0; }, 60000);
    const double seconds = static_cast<double>(g_get_monotonic_time() - last_key) / 1e6;
    return counted_ > 0 ? seconds : -1;
  }

 private:
  platform::Window window_;
  platform::WebView web_;
  int counted_ = -1;
};

// Bare: WebKit's find controller in a window of its own, nothing of ours
// around it.
class BareFind {
 public:
  BareFind() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 1100, 760);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window_), view);
    gtk_widget_show_all(window_);
    bool loaded = false;
    const gulong load = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer data) {
          if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
        }),
        &loaded);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), LongPage().c_str(), "http://bench.test/");
    platform::RunLoopUntil([&] { return loaded; }, 60000);
    g_signal_handler_disconnect(view, load);
    finder_ = webkit_web_view_get_find_controller(WEBKIT_WEB_VIEW(view));
    g_signal_connect(finder_, "found-text", G_CALLBACK(+[](WebKitFindController*, guint, gpointer data) {
                       ++*static_cast<int*>(data);
                     }),
                     &answers_);
  }
  ~BareFind() { gtk_widget_destroy(window_); }
  // One search per key when typed (the time runs from the last key), else
  // one search for the whole word; seconds.
  double Search(bool typed, int gap_ms) {
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    const std::string word = kWord;
    webkit_find_controller_search_finish(finder_);
    answers_ = 0;
    gint64 start = g_get_monotonic_time();
    int asked = 0;
    for (std::size_t i = typed ? 1 : word.size(); i <= word.size(); ++i) {
      if (asked > 0) platform::RunLoopUntil([] { return false; }, gap_ms);
      webkit_find_controller_search(finder_, word.substr(0, i).c_str(), options, 2500);
      ++asked;
      start = g_get_monotonic_time();
    }
    platform::RunLoopUntil([&] { return answers_ >= asked; }, 60000);
    return static_cast<double>(g_get_monotonic_time() - start) / 1e6;
  }

 private:
  GtkWidget* window_ = nullptr;
  WebKitFindController* finder_ = nullptr;
  int answers_ = 0;
};

void BM_FindTypedByTheBar(benchmark::State& state) {
  if (!Display(state)) return;
  OurFind ours;
  for (auto _ : state) {
    const double seconds = ours.Type(kKeyGapMs);
    if (seconds < 0) return state.SkipWithError("the word was not found once");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_FindTypedByTheBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Typed: one search per key, as the same typing would start them (the time
// runs from the last key); else one search for the whole word.
void BM_FindBareController(benchmark::State& state) {
  if (!Display(state)) return;
  BareFind bare;
  for (auto _ : state) state.SetIterationTime(bare.Search(state.range(0) != 0, kKeyGapMs));
}
BENCHMARK(BM_FindBareController)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ArgName("typed")
    ->Arg(0)
    ->Arg(1);

// The two in turn, each run of ours next to a bare search of the whole word,
// so that a machine busy with other work weighs on both alike; the typing
// gap as the argument. ratio: ours over bare, the medians of the runs.
void BM_FindTypedAgainstBareInTurn(benchmark::State& state) {
  if (!Display(state)) return;
  const int gap_ms = static_cast<int>(state.range(0));
  OurFind ours;
  BareFind bare;
  std::vector<double> our_runs, bare_runs;
  for (auto _ : state) {
    const double seconds = ours.Type(gap_ms);
    if (seconds < 0) return state.SkipWithError("the word was not found once");
    our_runs.push_back(seconds);
    bare_runs.push_back(bare.Search(false, gap_ms));
    state.SetIterationTime(seconds);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  };
  const double ours_ms = median(our_runs) * 1000, bare_ms = median(bare_runs) * 1000;
  state.counters["ours_ms"] = ours_ms;
  state.counters["bare_ms"] = bare_ms;
  state.counters["ratio"] = bare_ms > 0 ? ours_ms / bare_ms : 0;
}
BENCHMARK(BM_FindTypedAgainstBareInTurn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->ArgName("gap_ms")
    ->Arg(15)
    ->Arg(60)
    ->Arg(120);

}  // namespace
