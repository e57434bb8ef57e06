#pragma once
// How busy the program is: the processor time it and the processes it started
// (its web engine's) have used, so that work kept for later can wait until
// they are all but idle instead of a guessed delay.

#include <cstdint>

namespace platform {

// Milliseconds of processor time used so far by this program, the processes it
// started that still run, and those it has already reaped. Only differences
// between two readings mean anything (a process that ended but is not yet
// reaped drops out until it is).
std::int64_t ProgramCpuMs();

}  // namespace platform
