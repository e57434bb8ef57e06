#pragma once
// The find counter's arithmetic: which match of how many is current. The page
// marks the matches itself; the window only follows the steps it asked for.

#include <string>

namespace FindSteps {

// Matches counted at most; a page with more says it has more than this many.
inline constexpr int kMaxMatches = 2500;
// The shake of "no result": its length.
inline constexpr int kShakeMs = 340;

struct State {
  int current = 0;  // 1-based, 0 for none
  int total = -1;   // -1 while the count is awaited, kMaxMatches + 1 for more than counted
  bool operator==(const State&) const = default;
};

// A fresh search that found total matches: its first one is current.
State Counted(int total);
// One step forward or back, round both ends; nothing without matches.
State Step(State state, bool backwards);
// "3 sur 12", "Aucun résultat", "plus de 2500" past the count (translated); "" while the count is awaited.
std::string CounterText(const State& state);
// The horizontal offset of the shake ms after it began: 0, -6 at a quarter,
// +6 at three quarters, 0 again at the end, straight lines between.
double ShakeOffset(int ms);

}  // namespace FindSteps
