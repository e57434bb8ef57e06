// The strength score of one 60 KB password: 20,480 characters of which
// 20,000 differ (the hardest case for counting distinct characters), and
// 61,440 printable ASCII characters.

#include <benchmark/benchmark.h>

#include <string>

#include "core/pw_tools.h"

namespace {

// Each character takes three bytes, so the loop ends at exactly 61,440. As 131 and 20,000 share no
// factor, no character returns before 20,000 steps; the last 480 repeat the first ones.
std::string WidePassword() {
  std::string out;
  for (char32_t n = 0; out.size() < 60 * 1024; ++n) {
    // Stays within 0x4E00 to 0x9C1F, where UTF-8 needs three bytes: 0x4E00 becomes E4 B8 80.
    const char32_t cp = 0x4E00 + (n * 131) % 20000;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string AsciiPassword() {
  std::string out;
  // Codes run from 33 to 126, without the space; steps of 7 visit all 94 before repeating.
  for (int n = 0; out.size() < 60 * 1024; ++n) out += static_cast<char>(33 + (n * 7) % 94);
  return out;
}

void BM_Strength60KBDistinct(benchmark::State& state) {
  // Built before the loop, so only the scoring is timed.
  const std::string password = WidePassword();
  for (auto _ : state) benchmark::DoNotOptimize(PwTools::Strength(password));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * password.size()));
}
BENCHMARK(BM_Strength60KBDistinct)->Unit(benchmark::kMillisecond);

void BM_Strength60KBAscii(benchmark::State& state) {
  const std::string password = AsciiPassword();
  for (auto _ : state) benchmark::DoNotOptimize(PwTools::Strength(password));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * password.size()));
}
BENCHMARK(BM_Strength60KBAscii)->Unit(benchmark::kMillisecond);

}  // namespace
