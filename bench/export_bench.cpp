// The export of 100,000 favorites in 1,000 folders (and 2,000 history
// entries) as a bookmark file and as a table.

#include <benchmark/benchmark.h>

#include <string>

#include "core/history_store.h"
#include "profile/profile.h"
#include "importexport/exporter.h"

namespace {

void FillStore() {
  FavoritesStore& favorites = Profile::Current().Favorites();
  favorites.Clear();
  for (int f = 0; f < 1000; ++f) {
    const std::string folder = "Dossier " + std::to_string(f);
    favorites.Add(folder, "", "");
    for (int n = 0; n < 100; ++n)
      // Every other favorite names its folder in another letter case.
      favorites.Add("Page " + std::to_string(n) + " & co",
                    "https://site" + std::to_string(f) + ".test/page/" + std::to_string(n),
                    n % 2 ? folder : "DOSSIER " + std::to_string(f));
  }
  Settings::History().EditURLs().clear();
  Settings::History().EditTitles().clear();
  for (int i = 0; i < 2000; ++i) {
    Settings::History().EditURLs().push_back("https://visited.test/" + std::to_string(i));
    Settings::History().EditTitles().push_back("Visite " + std::to_string(i));
  }
}

void BM_ExportBookmarkFile(benchmark::State& state) {
  FillStore();
  for (auto _ : state) benchmark::DoNotOptimize(Exporter::BuildHTML(Profile::Current().Favorites(), true, true));
}
BENCHMARK(BM_ExportBookmarkFile)->Unit(benchmark::kMillisecond);

void BM_ExportTable(benchmark::State& state) {
  FillStore();
  for (auto _ : state) benchmark::DoNotOptimize(Exporter::BuildCSV(Profile::Current().Favorites(), true, true));
}
BENCHMARK(BM_ExportTable)->Unit(benchmark::kMillisecond);

}  // namespace
