// The notes page lists the distinct pages of every highlight for their site
// icons: with many highlights over many pages this is the page's largest cost.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "notes/page_notes.h"
#include "profile/profile.h"

namespace {

// n highlights, two on each page.
void Fill(int n) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "dorv-bench-XXXXXX").string();
  if (mkdtemp(tmpl.data())) setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += '\n';
    text += "n" + std::to_string(i) + "\ty\thttps://site" + std::to_string(i / 2) + ".test/page\tVGV4dA==\t";
  }
  Profile::Current().Notes().Import(text);
}

void BM_HostURLs(benchmark::State& state) {
  Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Profile::Current().Notes().HostURLs());
}
BENCHMARK(BM_HostURLs)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
