// The host table is asked for every navigation request and every document of
// every tab: one look-up per candidate suffix of the host.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "privacy/ad_shield.h"

namespace {

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}

// A host of exactly `labels` labels ending like tail (cut to its last labels,
// or lengthened by made-up sub-domains).
std::string Host(const std::string& tail, int labels, int variant) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t dot = tail.find('.', from);
    parts.push_back(tail.substr(from, dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  while (static_cast<int>(parts.size()) > labels) parts.erase(parts.begin());
  while (static_cast<int>(parts.size()) < labels)
    parts.insert(parts.begin(), "cdn" + std::to_string(variant) + "-" + std::to_string(parts.size()));
  std::string host = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) host += "." + parts[i];
  return host;
}

// Addresses of such hosts, listed ones and ones that miss, with user
// information, port, path and query around them.
std::vector<std::string> Addresses(int labels) {
  std::vector<std::string> urls;
  for (const char* tail : {"doubleclick.net", "shop-example.com", "ads.yahoo.com", "taboola.com", "news.test"})
    for (int variant = 0; variant < 8; ++variant) {
      const std::string host = Host(tail, labels, variant);
      urls.push_back(variant % 2 ? "https://" + host + "/path/to/page?q=" + std::to_string(variant)
                                 : "HTTPS://user:pw@" + host + ":8443/x#frag");
    }
  return urls;
}

void BM_HostBlocked(benchmark::State& state) {
  const std::vector<std::string> urls = Addresses(static_cast<int>(state.range(0)));
  AdShield::HostBlocked(urls[0]);  // the table is built on first use
  std::vector<double> nanos;
  nanos.reserve(200000);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& url = urls[i++ % urls.size()];
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(AdShield::HostBlocked(url));
    const auto end = std::chrono::steady_clock::now();
    nanos.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  state.counters["p50_ns"] = Percentile(nanos, 0.50);
  state.counters["p99_ns"] = Percentile(nanos, 0.99);
}
BENCHMARK(BM_HostBlocked)->DenseRange(1, 10)->Iterations(200000);

}  // namespace
