// A CSV export of 32 MB (99,999 logins) read as the import wizard reads it,
// then brought into an empty vault: on the interface thread as one call, and
// with the merge and the sealing off it. Counters: the interface thread's own
// processor time (ui_ms), the peak memory the import adds to the process
// with the logins already read, beside the file's size (peak_per_file), and
// the interface thread's time to make the password manager's list of the
// vault that results (list_ms), which an open manager shows next.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench_support.h"
#include "core/settings.h"
#include "passwords/import_wizard.h"
#include "passwords/password_page.h"
#include "platform/loop.h"
#include "platform/toolkit.h"
#include "vault/vault.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLogins = 99999;

const fs::path& Scratch() {
  static const fs::path root = bench::ScratchProfile("dorv-vault-bench");
  return root;
}

const fs::path& Export() {
  static const fs::path file = [] {
    const fs::path path = Scratch() / "export.csv";
    std::string text = "name,url,username,password,note\n";
    for (int i = 0; i < kLogins; ++i) {
      const std::string n = std::to_string(i);
      text += "Site " + n + ",https://login.site" + n + ".example/account/signin,user" + n +
              "@mail.example,P4ss-" + n + "-" + std::string(40, 'x') + "," + std::string(200, 'n') + "\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }();
  return file;
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// An empty vault under a fixed key.
void EmptyVault() {
  Vault::Lock();
  for (const char* name : {"coffre.dorvvault", "coffre.precedent", "coffre.index"})
    fs::remove(Settings::DataFolder() / name);
  Vault::testing::SetIndexKey(Vault::Secret(std::string(32, 'i')));
  if (Vault::OpenWithKey(Vault::Secret(std::string(32, 'k'))) != Vault::Opened::kOpen) std::abort();
}

void BM_ImportIntoVault(benchmark::State& state) {
  const bool off_loop = state.range(0) != 0;
  const fs::path& file = Export();
  const double file_mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
  // The manager's list is a window's part: without a display only the import is measured.
  std::string no_display;
  const bool display = platform::InitToolkitForTests(&no_display);
  double peak_mb = 0, ui_ms = 0, list_ms = 0;
  long long added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyVault();
    auto outcome = ImportWizard::ReadLogins(file.string());
    state.ResumeTiming();
    bench::ResetPeak();
    const long before = bench::StatusKB("VmRSS");
    const double start = ThreadMs();
    std::optional<std::vector<long long>> counts;
    if (off_loop) {
      Vault::ImportRecordsOffLoop([&] { return outcome->logins.Rows(); },
                                  [&](std::vector<long long> c) { counts = std::move(c); });
      platform::RunLoopUntil([&] { return counts.has_value(); }, 600000);
    } else {
      const Vault::ImportRows rows = outcome->logins.Rows();
      counts = Vault::ImportRecords(rows);
    }
    ui_ms = ThreadMs() - start;
    peak_mb = std::max(peak_mb, static_cast<double>(bench::StatusKB("VmHWM") - before) / 1024);
    if (!counts || counts->size() < 4 || (*counts)[3] != 1) state.SkipWithError("the import did not save");
    else added = (*counts)[0];
    if (!display) continue;
    state.PauseTiming();
    const double list_start = ThreadMs();
    benchmark::DoNotOptimize(PasswordPage::DataJS());
    list_ms = ThreadMs() - list_start;
    state.ResumeTiming();
  }
  state.SetLabel(std::string(off_loop ? "merge and seal off the loop" : "all on the loop") +
                 (display ? "" : "; no display for the list: " + no_display));
  state.counters["file_MB"] = file_mb;
  state.counters["vault_MB"] =
      static_cast<double>(fs::file_size(Settings::DataFolder() / "coffre.dorvvault")) / (1 << 20);
  state.counters["ui_ms"] = ui_ms;
  if (display) state.counters["list_ms"] = list_ms;
  state.counters["peak_MB"] = peak_mb;
  state.counters["peak_per_file"] = peak_mb / file_mb;
  state.counters["added"] = static_cast<double>(added);
}
BENCHMARK(BM_ImportIntoVault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
