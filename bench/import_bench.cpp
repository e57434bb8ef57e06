// Imports of 100,000 bookmarks in 1,000 folders through the real readers
// (a bookmark file, a Chromium profile, a Firefox profile), alone and with the
// merge into an empty favorites store; history read, with its copy, from a
// Chromium "History" of 100,000 addresses and a places.sqlite of 100,000
// places, alone and with the merge into a full history; and the start of a window that
// restores a session of 5,000 tabs against one of a single tab.
//
// The window benchmarks need an X display: run the bench binary under
// `xvfb-run -a` (they are skipped without one).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "profile/profile.h"
#include "core/history_store.h"
#include "importexport/bookmark_readers.h"
#include "importexport/history_reader.h"
#include "importexport/import_data.h"
#include "platform/loop.h"
#include "platform/toolkit.h"
#include "window/main_window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 1000;
constexpr int kPerFolder = 100;  // 100,000 bookmarks

// The run's own folder in the temporary folder, with everything the run made
// in it (its files, the data folder, the importer's copies): removed when the
// run ends.
struct ScratchFolder {
  fs::path path;
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& Scratch() {
  static const ScratchFolder root{bench::ScratchProfile("dorv-bench")};
  return root.path;
}

std::string Url(int folder, int n) {
  return "https://site" + std::to_string(folder) + ".test/page" + std::to_string(n);
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

ImportSource HTMLFile() {
  const fs::path path = Scratch() / "bookmarks.html";
  if (!fs::exists(path)) {
    std::string html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int f = 0; f < kFolders; ++f) {
      html += "  <DT><H3 ADD_DATE=\"1\">Dossier " + std::to_string(f) + "</H3>\n  <DL><p>\n";
      for (int n = 0; n < kPerFolder; ++n)
        html += "    <DT><A HREF=\"" + Url(f, n) + "\" ADD_DATE=\"1\">Page " + std::to_string(n) + "</A>\n";
      html += "  </DL><p>\n";
    }
    Write(path, html + "</DL><p>\n");
  }
  return Importer::HTMLSource(path.string());
}

ImportSource ChromiumProfile() {
  const fs::path dir = Scratch() / "chromium";
  if (!fs::exists(dir / "Bookmarks")) {
    std::string json = R"({"roots": {"bookmark_bar": {"children": [)";
    for (int f = 0; f < kFolders; ++f) {
      json += std::string(f ? "," : "") + R"({"type": "folder", "name": "Dossier )" + std::to_string(f) +
              R"(", "children": [)";
      for (int n = 0; n < kPerFolder; ++n)
        json += std::string(n ? "," : "") + R"({"type": "url", "name": "Page )" + std::to_string(n) +
                R"(", "url": ")" + Url(f, n) + "\"}";
      json += "]}";
    }
    Write(dir / "Bookmarks", json + "]}}}");
  }
  ImportSource source;
  source.Kind = "chromium";
  source.Dir = dir.string();
  return source;
}

ImportSource FirefoxProfile() {
  const fs::path dir = Scratch() / "firefox";
  if (!fs::exists(dir / "places.sqlite")) {
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "places.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                 "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER,"
                 " parent INTEGER, position INTEGER, title TEXT, guid TEXT);"
                 "BEGIN;"
                 "INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),"
                 "(2,2,NULL,1,0,'','toolbar_____');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* place = nullptr;
    sqlite3_stmt* mark = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_places VALUES (?,?)", -1, &place, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO moz_bookmarks VALUES (?,?,?,?,?,?,?)", -1, &mark, nullptr);
    int id = 10;
    auto add = [&](int type, int parent, int position, const std::string& title, const std::string& url) {
      const int row = id++;
      if (type == 1) {
        sqlite3_bind_int(place, 1, row);
        sqlite3_bind_text(place, 2, url.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(place);
        sqlite3_reset(place);
      }
      sqlite3_bind_int(mark, 1, row);
      sqlite3_bind_int(mark, 2, type);
      if (type == 1)
        sqlite3_bind_int(mark, 3, row);
      else
        sqlite3_bind_null(mark, 3);
      sqlite3_bind_int(mark, 4, parent);
      sqlite3_bind_int(mark, 5, position);
      sqlite3_bind_text(mark, 6, title.c_str(), -1, SQLITE_TRANSIENT);
      const std::string guid = "g" + std::to_string(row);
      sqlite3_bind_text(mark, 7, guid.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(mark);
      sqlite3_reset(mark);
      return row;
    };
    for (int f = 0; f < kFolders; ++f) {
      const int folder = add(2, 2, f, "Dossier " + std::to_string(f), "");
      for (int n = 0; n < kPerFolder; ++n) add(1, folder, n, "Page " + std::to_string(n), Url(f, n));
    }
    sqlite3_finalize(place);
    sqlite3_finalize(mark);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ImportSource source;
  source.Kind = "firefox";
  source.Dir = dir.string();
  return source;
}

// Reads every bookmark of the source into data; false (the benchmark told) when one is missing.
bool ReadAll(benchmark::State& state, const ImportSource& source, ImportData& data) {
  if (Importer::ReadBookmarks(source, data) == "" && data.BmURLs.size() == kFolders * kPerFolder) return true;
  state.SkipWithError("the reader did not give every bookmark");
  return false;
}

// Reading only, or reading and merging into an empty store (as the import window does).
void Import(benchmark::State& state, const ImportSource& source) {
  const bool merge = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Profile::Current().Favorites().Clear();
    state.ResumeTiming();
    ImportData data;
    if (!ReadAll(state, source, data)) return;
    if (merge) benchmark::DoNotOptimize(Importer::Apply(Profile::Current().Favorites(), data, true));
  }
}

// The part of a merge of 100,000 bookmarks into an empty store that the
// interface thread does: the copy of the store to plan against, then the
// appending and saving of the plan made off it.
void BM_MergeOnTheInterfaceThread(benchmark::State& state) {
  ImportData data;
  if (!ReadAll(state, HTMLFile(), data)) return;
  for (auto _ : state) {
    state.PauseTiming();
    Profile::Current().Favorites().Clear();
    state.ResumeTiming();
    Importer::FavoriteRows store = Importer::CopyFavorites(Profile::Current().Favorites());
    state.PauseTiming();
    Importer::MergePlan plan = Importer::PlanMerge(data, std::move(store));
    state.ResumeTiming();
    benchmark::DoNotOptimize(Importer::FinishMerge(Profile::Current().Favorites(), data, std::move(plan), true, false));
  }
  state.counters["rows"] = static_cast<double>(data.BmURLs.size());
}
BENCHMARK(BM_MergeOnTheInterfaceThread)->Unit(benchmark::kMillisecond);

void BM_ImportHTML(benchmark::State& state) { Import(state, HTMLFile()); }
void BM_ImportChromium(benchmark::State& state) { Import(state, ChromiumProfile()); }
void BM_ImportFirefox(benchmark::State& state) { Import(state, FirefoxProfile()); }
BENCHMARK(BM_ImportHTML)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportChromium)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFirefox)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kHistoryRows = 100000;

// A history database of kHistoryRows addresses with their titles and visit
// times, in the table and columns the browser uses.
void MakeHistory(const fs::path& file, const char* schema, const char* insert) {
  if (fs::exists(file)) return;
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, insert, -1, &row, nullptr);
  for (int i = 0; i < kHistoryRows; ++i) {
    const std::string url = Url(i / kPerFolder, i % kPerFolder);
    const std::string title = "Page " + std::to_string(i);
    sqlite3_bind_text(row, 1, url.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(row, 2, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(row, 3, 13300000000000000LL + i * 1000LL);
    sqlite3_step(row);
    sqlite3_reset(row);
  }
  sqlite3_finalize(row);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

ImportSource ChromiumHistory() {
  const fs::path dir = Scratch() / "chromium-history";
  MakeHistory(dir / "History",
              "CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
              " visit_count INTEGER DEFAULT 0, typed_count INTEGER DEFAULT 0, last_visit_time INTEGER NOT NULL,"
              " hidden INTEGER DEFAULT 0);"
              "CREATE INDEX urls_url_index ON urls (url);",
              "INSERT INTO urls (url, title, last_visit_time) VALUES (?, ?, ?)");
  ImportSource source;
  source.Kind = "chromium";
  source.Dir = dir.string();
  return source;
}

ImportSource FirefoxHistory() {
  const fs::path dir = Scratch() / "firefox-history";
  MakeHistory(dir / "places.sqlite",
              "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
              " rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,"
              " typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER,"
              " guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL);"
              "CREATE INDEX moz_places_lastvisitdateindex ON moz_places (last_visit_date);"
              "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
              " position INTEGER, title LONGVARCHAR, guid TEXT);",
              "INSERT INTO moz_places (url, title, last_visit_date) VALUES (?, ?, ?)");
  ImportSource source;
  source.Kind = "firefox";
  source.Dir = dir.string();
  return source;
}

// Reading only, or reading and merging into a history of 2,000 entries.
void ImportHistory(benchmark::State& state, const ImportSource& source) {
  const bool merge = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Settings::History().EditTitles().assign(2000, "Old");
    Settings::History().EditURLs().clear();
    for (int i = 0; i < 2000; ++i) Settings::History().EditURLs().push_back("https://old.test/" + std::to_string(i));
    Settings::History().EditTimes().assign(2000, 1.0);
    state.ResumeTiming();
    ImportData data;
    if (Importer::ReadHistory(source, data) != "" || data.HistURLs.size() != ImportData::kMaxHistory) {
      state.SkipWithError("the reader did not give the newest 300 addresses");
      return;
    }
    if (merge) benchmark::DoNotOptimize(Importer::Apply(Profile::Current().Favorites(), data, false, true));
  }
}

void BM_ImportHistoryChromium(benchmark::State& state) { ImportHistory(state, ChromiumHistory()); }
void BM_ImportHistoryFirefox(benchmark::State& state) { ImportHistory(state, FirefoxHistory()); }
BENCHMARK(BM_ImportHistoryChromium)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHistoryFirefox)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From opening the first window of a run that restores a session of n tabs
// to the window shown with all its tabs; the shown tab's page is an address
// that refuses at once, so that no network time is counted.
void BM_StartWithSession(benchmark::State& state) {
  Scratch();
  std::string error;
  if (!platform::InitToolkitForTests(&error)) {
    state.SkipWithError(("no X display (run under xvfb-run -a): " + error).c_str());
    return;
  }
  std::vector<std::string> urls;
  for (int i = 0; i < state.range(0); ++i) urls.push_back("http://127.0.0.1:9/page" + std::to_string(i));
  Settings::Browsing().Startup = "restore";
  Settings::Sites().PinnedURLs.clear();
  for (auto _ : state) {
    state.PauseTiming();
    Settings::SaveSession(urls);
    Settings::PinnedRestored = Settings::SessionRestored = false;
    state.ResumeTiming();
    MainWindow* window = MainWindow::Open(Profile::Current());
    platform::RunLoopUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }, 60000);
    if (static_cast<std::size_t>(window->Tabs().Count()) != urls.size()) state.SkipWithError("the window did not restore every tab");
    state.PauseTiming();
    window->Close();
    platform::DrainPendingEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartWithSession)
    ->ArgName("tabs")
    ->Arg(1)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
