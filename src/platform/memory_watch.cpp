#include "platform/memory_watch.h"

#include <gio/gio.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

std::vector<std::weak_ptr<std::function<void()>>>& Watches() {
  static std::vector<std::weak_ptr<std::function<void()>>> watches;
  return watches;
}

void Warn() {
  // A copy: a callback may end a watch (its window closing) while the warning runs.
  const std::vector<std::weak_ptr<std::function<void()>>> watches = Watches();
  for (const auto& weak : watches)
    if (const auto low = weak.lock()) (*low)();
}

void OnWarning(GMemoryMonitor*, GMemoryMonitorWarningLevel, gpointer) { Warn(); }

// One monitor for the run, made with the first watch and kept to its end.
void Monitor() {
  static GMemoryMonitor* monitor = [] {
    GMemoryMonitor* made = g_memory_monitor_dup_default();
    if (made) g_signal_connect(made, "low-memory-warning", G_CALLBACK(OnWarning), nullptr);
    return made;
  }();
  (void)monitor;
}

}  // namespace

LowMemoryWatch::LowMemoryWatch(std::function<void()> low)
    : low_(std::make_shared<std::function<void()>>(std::move(low))) {
  Monitor();
  auto& watches = Watches();
  std::erase_if(watches, [](const auto& weak) { return weak.expired(); });
  watches.push_back(low_);
}

LowMemoryWatch::~LowMemoryWatch() = default;

namespace testing {
void WarnLowMemory() { Warn(); }
}  // namespace testing

}  // namespace platform
