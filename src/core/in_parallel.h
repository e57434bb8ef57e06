#pragma once
// Work over many independent items shared among a few threads, the caller
// waiting for all of it: the work for one range of items writes only its own
// outputs and reads nothing that changes meanwhile.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace InParallel {

inline constexpr std::size_t kThreads = 4;

// Calls work(from, to) over consecutive ranges that cover 0 .. count, on up
// to kThreads threads, the caller's included, and returns once every range is
// done. Fewer than min_each items per thread run on the caller alone. What a
// range throws is thrown here once all have ended.
template <class Work>
void ForRanges(std::size_t count, std::size_t min_each, const Work& work) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::min({kThreads, cores, count / std::max<std::size_t>(1, min_each)});
  if (threads <= 1) {
    work(std::size_t{0}, count);
    return;
  }
  std::vector<std::exception_ptr> failed(threads);
  std::vector<std::thread> helpers;
  const std::size_t each = (count + threads - 1) / threads;
  const auto run = [&](std::size_t t) {
    try {
      work(std::min(count, t * each), std::min(count, (t + 1) * each));
    } catch (...) {
      failed[t] = std::current_exception();
    }
  };
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run, t);
  run(0);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

}  // namespace InParallel
