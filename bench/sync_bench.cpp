// The syncs' merges at their sizes: a large favorites list with a few changes
// on each side, a full history against a full cloud file, and a large notes
// store against its cloud file.

#include <benchmark/benchmark.h>

#include <string>

#include "sync/fav_merge.h"
#include "sync/hist_merge.h"
#include "sync/notes_merge.h"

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

}  // namespace
