// The start of a run over stores far larger than the program writes: a history
// file of 1,000,000 rows with no habits file yet (read, then the habits built
// from it), and a habits file of 1,000,000 hosts (read, then one key typed and
// a later one). Each should cost what the program's own bounds allow (2,000
// history rows, 400 hosts), milliseconds, not seconds.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/history_store.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "platform/files.h"
#include "tab/habits.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000000;

const fs::path& Home() {
  static const fs::path home = [] {
    std::string tmpl = (fs::temp_directory_path() / "dorv-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    Settings::Load();
    Settings::Privacy().KeepHistory = true;
    std::ofstream history(Settings::DataFolder() / "historique.txt");
    for (int i = 0; i < kRows; ++i)
      history << "Page " << i << "\thttps://host" << i % 50000 << ".example/p" << i << "\t" << 1700000000 - i << "\n";
    return fs::path(tmpl);
  }();
  return home;
}

void HistoryThenHabitsBuilt(benchmark::State& state) {
  Home();
  for (auto _ : state) {
    fs::remove(Settings::DataFolder() / "habitudes.txt");
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().Load();
    Habits::testing::Reset();
    benchmark::DoNotOptimize(Habits::BestHost("host1"));
  }
  state.counters["rows"] = static_cast<double>(Settings::History().URLs().size());
}
BENCHMARK(HistoryThenHabitsBuilt)->Unit(benchmark::kMillisecond);

void LargeHabitsFileThenKeys(benchmark::State& state) {
  Home();
  {
    std::ofstream habits(Settings::DataFolder() / "habitudes.txt");
    for (int i = 0; i < kRows; ++i) habits << "host" << i << ".example\t" << (i % 97) << ",20000\n";
  }
  for (auto _ : state) {
    Habits::testing::Reset();
    benchmark::DoNotOptimize(Habits::BestHost("h"));    // the first key loads
    benchmark::DoNotOptimize(Habits::BestHost("ho"));   // a later key
  }
  state.counters["hosts"] = static_cast<double>(Habits::Entries().size());
}
BENCHMARK(LargeHabitsFileThenKeys)->Unit(benchmark::kMillisecond);

}  // namespace
