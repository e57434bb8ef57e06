#pragma once
// The loading ring's progress. The ring does not jump with the page's raw
// progress: at each tick it moves 30 % of the way towards it (at least 1,
// never past it), creeps on by 0.5 while the page reports nothing new, up to
// 88, and goes back to 0 once the tab no longer loads.

#include <cstdint>

namespace TabSpinner {

constexpr int kTickMs = 80;
constexpr double kCreepLimit = 88;

// The shown progress after one tick, from the tab's loading state, the
// progress its page reported (0 to 100) and the progress shown so far.
double NextShown(bool loading, std::int64_t progress, double shown);

}  // namespace TabSpinner
