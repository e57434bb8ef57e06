#include "sync/sync_cycle.h"

#include <utility>

#include "core/loc.h"
#include "platform/loop.h"

namespace Sync {

Cycle::Cycle(CycleValues values) : values_(std::move(values)) {}

std::string Cycle::Run(bool confirmed) {
  if (busy_) return "";
  busy_ = true;
  std::string status;
  try {
    status = values_.body ? values_.body(confirmed) : std::string();
  } catch (...) {
    // Whatever went wrong stops this run only; the next one tries again.
    status = Loc::T(values_.failure);
  }
  busy_ = false;
  last_status_ = status;
  return status;
}

void Cycle::Changed() {
  if (!values_.switched_on() || busy_ || pending_) return;
  pending_ = true;
  // The cycles are the syncs' module state and live as long as the program.
  platform::CallLater(values_.delay_ms, [this] { Flush(); });
}

void Cycle::Flush() {
  pending_ = false;
  if (values_.switched_on()) Run();
}

void Cycle::Start() {
  if (values_.switched_on()) Run();
  platform::CallLater(kPeriodMs, [this] { Start(); });
}

std::string Cycle::StatusLine(const std::string& tail) const {
  return last_status_.empty() ? tail : last_status_ + " " + tail;
}

void Cycle::Reset() {
  busy_ = false;
  pending_ = false;
  last_status_.clear();
}

}  // namespace Sync
