#pragma once
// Whether the screen of this session is locked: logind's LockedHint of the
// session, else the desktop's screensaver (org.freedesktop.ScreenSaver). Both
// are followed through their change signals, so that asking costs no round
// trip; false whenever neither can be read.

#include <functional>

namespace platform::screen_lock {

bool Locked();

namespace testing {
// While set, Locked asks the hook instead of the system.
void SetHook(std::function<bool()> hook);
}  // namespace testing

}  // namespace platform::screen_lock
