/*
 * Works out the loading ring's next value from the last one, keeping no state of its own.
 */
#include "tabs/tab_spinner.h"

#include <algorithm>

namespace TabSpinner {

double NextShown(bool loading, std::int64_t progress, double shown) {
  if (!loading) return 0;
  const double reported = static_cast<double>(progress);
  // Reported 50 with 10 shown gives 22; with 49.5 shown, the step of 1 is cut to end at 50.
  if (reported > shown) return std::min(reported, shown + std::max(1.0, (reported - shown) * 0.3));
  return shown < kCreepLimit ? shown + 0.5 : shown;
}

}  // namespace TabSpinner
