/*
 * Turns a match count and the steps asked for into a position, its label and the shake's offset;
 * the caller keeps the State, passing each result of Counted or Step to the next call.
 */
#include "commands/find_steps.h"

#include <algorithm>

#include "core/loc.h"

namespace FindSteps {

State Counted(int total) {
  // A count of 3000 becomes 2501, the one value above kMaxMatches, which CounterText words as
  // "plus de 2500".
  total = std::clamp(total, 0, kMaxMatches + 1);
  return {total > 0 ? 1 : 0, total};
}

State Step(State state, bool backwards) {
  if (state.total <= 0) return state;
  // With no current match, forward enters at the first and back at the last.
  if (state.current <= 0) return {backwards ? state.total : 1, state.total};
  const int next = state.current + (backwards ? -1 : 1);
  if (next < 1) return {state.total, state.total};
  if (next > state.total) return {1, state.total};
  return {next, state.total};
}

std::string CounterText(const State& state) {
  if (state.total < 0) return "";
  if (state.total == 0) return Loc::T("Aucun résultat");
  // Past the count the place of the current match is not known either.
  if (state.total > kMaxMatches) return Loc::F("plus de {1}", std::to_string(kMaxMatches));
  return std::to_string(state.current) + " " + Loc::T("sur") + " " + std::to_string(state.total);
}

double ShakeOffset(int ms) {
  if (ms <= 0 || ms >= kShakeMs) return 0;
  const double t = static_cast<double>(ms) / kShakeMs;
  if (t < 0.25) return -6 * (t / 0.25);
  // At 170 ms t is 0.5, so the offset is -6 + 12 * 0.5 = 0, mid-swing.
  if (t < 0.75) return -6 + 12 * ((t - 0.25) / 0.5);
  return 6 - 6 * ((t - 0.75) / 0.25);
}

}  // namespace FindSteps
