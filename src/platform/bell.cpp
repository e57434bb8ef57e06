#include "platform/bell.h"

#include <gdk/gdk.h>

#include <utility>

namespace platform {
namespace {

std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void Beep() {
  if (Hook()) return Hook()();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

namespace testing {
void SetBeepHook(std::function<void()> hook) { Hook() = std::move(hook); }
}  // namespace testing

}  // namespace platform
