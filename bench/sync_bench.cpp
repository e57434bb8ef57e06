// The syncs' merges at their sizes: a large favorites list with a few changes
// on each side, a full history against a full cloud file, and a large notes
// store against its cloud file.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/service_hooks.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "profile/profile.h"
#include "notes/page_notes.h"
#include "platform/loop.h"
#include "sync/cloud_files.h"
#include "sync/fav_merge.h"
#include "sync/fav_sync.h"
#include "sync/hist_merge.h"
#include "sync/hist_sync.h"
#include "sync/notes_merge.h"
#include "sync/notes_sync.h"

namespace {

// 10,000 rows in 100 folders; since the base, each side changed 1 %: this side
// retitled 50 and added 50, the other deleted 50 and added 50.
void BM_FavoritesMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FavSync::Rows base;
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0) base.Add("Dossier " + std::to_string(i / 100), "", "");
    else
      base.Add("Page " + std::to_string(i), "https://site" + std::to_string(i) + ".test/page",
               "Dossier " + std::to_string(i / 100));
  }
  FavSync::Rows local = base, remote;
  const int changes = n / 200;
  for (int i = 0; i < changes; ++i) local.titles[1 + i * 150] += " (2)";
  for (int i = 0; i < changes; ++i)
    local.Add("New here " + std::to_string(i), "https://here" + std::to_string(i) + ".test/", "");
  for (std::size_t i = 0; i < base.Size(); ++i)
    if (i % 200 != 7 || static_cast<int>(i / 200) >= changes) remote.Add(base.titles[i], base.urls[i], base.folders[i]);
  for (int i = 0; i < changes; ++i)
    remote.Add("New there " + std::to_string(i), "https://there" + std::to_string(i) + ".test/", "");
  for (auto _ : state) {
    FavSync::Rows merged = FavSync::Merge(local, remote, &base);
    benchmark::DoNotOptimize(merged != local);
    benchmark::DoNotOptimize(merged != remote);
  }
}
BENCHMARK(BM_FavoritesMerge)->Arg(10000)->Unit(benchmark::kMillisecond);

// 2,000 recent visits here and 2,000 in the cloud file, interleaved in time,
// half of them shared, against a base of the shared ones.
void BM_HistoryMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HistSync::Entries recent, cloud, base;
  for (int i = 0; i < n; ++i) {
    const std::int64_t t = 1800000000 - 2 * i;
    const std::string url = "https://site" + std::to_string(i % 300) + ".test/page" + std::to_string(i);
    recent.Add(t, "Page " + std::to_string(i), url);
    if (i % 2 == 0) {
      cloud.Add(t, "Page " + std::to_string(i), url);
      base.Add(t, "Page " + std::to_string(i), url);
      cloud.Add(t - 1, "Other " + std::to_string(i), "https://other.test/" + std::to_string(i));
    }
  }
  for (auto _ : state) {
    HistSync::Entries merged = HistSync::Merge(recent, cloud, &base);
    benchmark::DoNotOptimize(merged != recent);
  }
}
BENCHMARK(BM_HistoryMerge)->Arg(2000)->Unit(benchmark::kMillisecond);

// 10,000 highlights, 1 % changed per side since the base: this side noted 50
// and added 50, the other deleted 50 and added 50. A run's whole merge work:
// the three texts keyed, merged, joined, and compared with both sides.
void BM_NotesMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto line = [](const std::string& id, const std::string& note) {
    return id + "\ty\thttps://site" + id + ".test/article/page\tVGhlIHF1b3RlZCBwYXNzYWdlIG9mIHRoZSBwYWdlLg==\t" + note;
  };
  const int changes = n / 200;
  std::string base, local, cloud;
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(100000 + i);
    const std::string l = line(id, "") + "\n";
    base += l;
    local += i % 200 == 3 && i / 200 < changes ? line(id, "bm90ZQ==") + "\n" : l;
    if (i % 200 != 7 || i / 200 >= changes) cloud += l;
  }
  for (int i = 0; i < changes; ++i) {
    local += line(std::to_string(i) + "h", "") + "\n";
    cloud += line(std::to_string(i) + "t", "") + "\n";
  }
  for (auto _ : state) {
    const NotesSync::KeyedLines mine = NotesSync::ToMap(local);
    const NotesSync::KeyedLines theirs = NotesSync::ToMap(cloud);
    const NotesSync::KeyedLines agreed = NotesSync::ToMap(base);
    const NotesSync::KeyedLines merged = NotesSync::Merge(mine, theirs, &agreed);
    const std::string text = NotesSync::ToText(merged);
    benchmark::DoNotOptimize(text != local);
    benchmark::DoNotOptimize(NotesSync::SameLines(merged, theirs));
  }
}
BENCHMARK(BM_NotesMerge)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a whole sync run costs the interface thread, its stages there (taking
// this machine's data, applying the result, the status) against the same run
// done all on it: 10,000 favorites in step with the cloud file, and 2,000
// visits here against a history cloud file of 100,000 entries.
namespace sync_run {

void UseFreshFolders() {
  static std::string root;
  if (root.empty()) {
    char pattern[] = "/tmp/dorv-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/Cloud");
  }
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("DORV_CLOUD_DIR", (root + "/Cloud").c_str(), 1);
  Settings::Load();
  ConnectServiceHooks();
}

template <class Begin>
void InterfaceStages(benchmark::State& state, Begin begin) {
  for (auto _ : state) {
    const Sync::Staged run = begin(Sync::CloudDeletions::HoldMany);
    state.PauseTiming();
    const bool go = run.work();
    state.ResumeTiming();
    if (go && run.apply()) {
      state.PauseTiming();
      run.finish();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(run.status());
  }
}

void FillFavorites(int n) {
  FavoritesStore& favorites = Profile::Current().Favorites();
  favorites.Clear();
  for (int i = 0; i < n; ++i)
    favorites.Add("Page " + std::to_string(i), "https://site" + std::to_string(i) + ".test/page",
                  i % 100 == 0 ? "" : "Dossier " + std::to_string(i / 1000));
  Sync::RunHere(FavSync::Begin(Sync::CloudDeletions::HoldMany));  // pushed: the cloud file and the base hold the same rows
}

void BM_FavoritesRunInterfaceThread(benchmark::State& state) {
  UseFreshFolders();
  FillFavorites(static_cast<int>(state.range(0)));
  InterfaceStages(state, FavSync::Begin);
}
BENCHMARK(BM_FavoritesRunInterfaceThread)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FavoritesRunAllOnOneThread(benchmark::State& state) {
  UseFreshFolders();
  FillFavorites(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Sync::RunHere(FavSync::Begin(Sync::CloudDeletions::HoldMany)));
}
BENCHMARK(BM_FavoritesRunAllOnOneThread)->Arg(10000)->Unit(benchmark::kMillisecond);

void FillHistory(int cloud_entries) {
  Settings::Privacy().KeepHistory = true;
  Settings::History().EditTitles().clear();
  Settings::History().EditURLs().clear();
  Settings::History().EditTimes().clear();
  const double now = platform::WallSeconds();
  for (int i = 0; i < 2000; ++i) {
    Settings::History().EditTitles().push_back("Page " + std::to_string(i));
    Settings::History().EditURLs().push_back("https://site" + std::to_string(i % 300) + ".test/page" + std::to_string(i));
    Settings::History().EditTimes().push_back(now - 60.0 * i);
  }
  std::string cloud;
  for (int i = 0; i < cloud_entries; ++i)
    cloud += std::to_string(static_cast<std::int64_t>(now) - 30 * i) + "\tOther " + std::to_string(i) +
             "\thttps://other.test/" + std::to_string(i) + "\n";
  const std::filesystem::path folder = std::filesystem::path(getenv("DORV_CLOUD_DIR")) / "Dorv Web";
  std::filesystem::create_directories(folder);
  Sync::WriteSyncFile(folder / "historique.txt", cloud);
  std::filesystem::remove(Settings::DataFolder() / "historique-sync.txt");
  Sync::RunHere(HistSync::Begin(Sync::CloudDeletions::HoldMany));  // the first merge: the newest 2,000 here and in the base
}

void BM_HistoryRunInterfaceThread(benchmark::State& state) {
  UseFreshFolders();
  FillHistory(static_cast<int>(state.range(0)));
  InterfaceStages(state, HistSync::Begin);
}
BENCHMARK(BM_HistoryRunInterfaceThread)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HistoryRunAllOnOneThread(benchmark::State& state) {
  UseFreshFolders();
  FillHistory(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Sync::RunHere(HistSync::Begin(Sync::CloudDeletions::HoldMany)));
}
BENCHMARK(BM_HistoryRunAllOnOneThread)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10,000 highlights here, in step with the cloud file.
void FillHighlights(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i) text += '\n';
    text += std::to_string(100000 + i) + "\ty\thttps://site" + std::to_string(i) +
            ".test/article/page\tVGhlIHF1b3RlZCBwYXNzYWdlIG9mIHRoZSBwYWdlLg==\t";
  }
  Profile::Current().Notes().Import(text);
  Sync::RunHere(NotesSync::Begin(Sync::CloudDeletions::HoldMany));  // pushed: the cloud file and the base hold the same lines
}

void BM_HighlightsRunInterfaceThread(benchmark::State& state) {
  UseFreshFolders();
  FillHighlights(static_cast<int>(state.range(0)));
  InterfaceStages(state, NotesSync::Begin);
}
BENCHMARK(BM_HighlightsRunInterfaceThread)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HighlightsRunAllOnOneThread(benchmark::State& state) {
  UseFreshFolders();
  FillHighlights(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Sync::RunHere(NotesSync::Begin(Sync::CloudDeletions::HoldMany)));
}
BENCHMARK(BM_HighlightsRunAllOnOneThread)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace sync_run

}  // namespace
