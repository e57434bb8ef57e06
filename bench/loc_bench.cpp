// The translation lookup: Loc::T is called for every caption each time the
// interface is built, Loc::Page for every internal page written.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"

namespace {

void UseEnglish() {
  static bool done = [] {
    // Settings live in a throw-away data folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / "dorv-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    Settings::Load();
    Settings::Language().AppLanguage = "en";
    Loc::testing::Reset();
    Loc::T("Fermer");  // decides the language and builds the table
    return true;
  }();
  (void)done;
}

void BM_T(benchmark::State& state) {
  UseEnglish();
  const char* texts[] = {"Fermer", "  Nouvel onglet ", "Pas une clé du tout", "Dossier", " o"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Loc::T(texts[i++ % 5]));
}
BENCHMARK(BM_T);

std::string SamplePage(int n) {
  std::string page = "<html lang=\"fr\"><head><style>body{font:13px system-ui}</style></head><body>";
  for (int i = 0; i < 200; ++i) {
    page += "<div class=\"row\"><button>Fermer</button><span>Nouvel onglet</span>"
            "<p>Copier le lien de la page</p><script>var x='Dossier';</script></div>\n";
  }
  page += "<!-- " + std::to_string(n) + " --></body></html>";
  return page;
}

// A page translated for the first time (no cache): every page key is searched for.
void BM_PageCold(benchmark::State& state) {
  UseEnglish();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string page = SamplePage(n++);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Loc::Page(page));
  }
}
BENCHMARK(BM_PageCold)->Unit(benchmark::kMillisecond);

// The same page again: served from the cache by its digest.
void BM_PageCached(benchmark::State& state) {
  UseEnglish();
  std::string page = SamplePage(-1);
  Loc::Page(page);
  for (auto _ : state) benchmark::DoNotOptimize(Loc::Page(page));
}
BENCHMARK(BM_PageCached)->Unit(benchmark::kMicrosecond);

}  // namespace
