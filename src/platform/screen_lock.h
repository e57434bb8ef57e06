#pragma once
// Whether the screen of this session is locked: logind's LockedHint of the
// session or the desktop's screensaver (org.freedesktop.ScreenSaver). Both
// are followed through their change signals, so that asking costs no round
// trip.

#include <functional>
#include <optional>

namespace platform::screen_lock {

bool Locked();

// The rule over the two sources, each absent when it cannot be read: locked
// when either says so. Many lockers never set logind's hint, and some
// sessions have no screensaver service.
bool LockedBy(std::optional<bool> logind, std::optional<bool> screensaver);

namespace testing {
// While set, Locked asks the hook instead of the system.
void SetHook(std::function<bool()> hook);
}  // namespace testing

}  // namespace platform::screen_lock
