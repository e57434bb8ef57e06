#pragma once
// A collection of many small blocks let go of on a worker thread goes back
// to the allocator a slice at a time. Blocks the loop allocated return to the
// loop's own pool, where they wait to be merged: left to pile up, the loop's
// next large free merges them all and returns the memory to the system,
// holding the window meanwhile. After each slice the worker does that itself.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>

namespace platform {

// Entries let go of between two hand-backs: well under a millisecond's merge.
inline constexpr std::size_t kLetGoSlice = 4000;

// Merges what has been freed and returns what it can to the system, on the
// calling thread (a worker's).
void HandBackFreed();

// Empties items, kLetGoSlice entries at a time, handing back what each slice
// freed; a vector from the back. On a worker only.
template <class C>
void EmptyInSlices(C& items) {
  while (!items.empty()) {
    const auto n = static_cast<std::ptrdiff_t>(std::min<std::size_t>(items.size(), kLetGoSlice));
    if constexpr (requires { items.pop_back(); })
      items.erase(items.end() - n, items.end());
    else
      items.erase(items.begin(), std::next(items.begin(), n));
    HandBackFreed();
  }
  C().swap(items);
  HandBackFreed();
}

namespace testing {
// Called on each hand-back, on the thread that makes it; an empty function stops it.
void OnHandBack(std::function<void()> watch);
}  // namespace testing

}  // namespace platform
