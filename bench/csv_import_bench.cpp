// Hostile CSV files of 32 MB read and parsed as the import wizard does it off
// the interface thread: the time, and the peak memory the read and the parse
// add to the process, beside the file's size (counters peak_MB and
// peak_per_file, the latter to stay within 4).
//
// Shapes: only commas (one row of 32 million cells), only line ends, only
// double quotes, a header and 32 MB of one open quoted value, a header and
// 16 million short logins, and Windows-1252 logins whose every byte is a
// three-byte character in UTF-8 (the most a parse can keep of a file).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "passwords/import_wizard.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileBytes = 32u << 20;

const fs::path& Scratch() {
  static const fs::path root = [] {
    std::string tmpl = (fs::temp_directory_path() / "dorv-csv-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return fs::path(tmpl);
  }();
  return root;
}

std::string Shape(int shape) {
  std::string text;
  text.reserve(kFileBytes);
  auto fill = [&](const std::string& unit) {
    while (text.size() + unit.size() <= kFileBytes) text += unit;
  };
  switch (shape) {
    case 0: text.assign(kFileBytes, ','); break;
    case 1: text.assign(kFileBytes, '\n'); break;
    case 2: text.assign(kFileBytes, '"'); break;
    case 3:
      text = "username,password\nbob,\"";
      text.append(kFileBytes - text.size(), 'x');
      break;
    case 4:
      text = "username,password\n";
      fill("u,p\n");
      break;
    default:
      // 80,000 rows of 400 bytes, under the bounds on rows and on values.
      text = "username,password\n";
      fill("u," + std::string(396, '\x80') + "\n");
      break;
  }
  return text;
}

const char* ShapeName(int shape) {
  static const char* const names[] = {"commas", "line ends", "quotes", "one open quote", "16M short rows",
                                      "Windows-1252 to 3x"};
  return names[shape];
}

void BM_ReadHostileCSV(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const fs::path file = Scratch() / ("shape" + std::to_string(shape) + ".csv");
  if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << Shape(shape);
  const double file_mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
  double peak_mb = 0;
  int kept = -1;
  for (auto _ : state) {
    bench::ResetPeak();
    const long before = bench::StatusKB("VmRSS");
    auto outcome = ImportWizard::ReadLogins(file.string());
    peak_mb = std::max(peak_mb, static_cast<double>(bench::StatusKB("VmHWM") - before) / 1024);
    kept = outcome->logins.Total();
    benchmark::DoNotOptimize(outcome);
  }
  state.SetLabel(ShapeName(shape));
  state.counters["file_MB"] = file_mb;
  state.counters["peak_MB"] = peak_mb;
  state.counters["peak_per_file"] = peak_mb / file_mb;
  state.counters["kept"] = kept;
}
BENCHMARK(BM_ReadHostileCSV)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
