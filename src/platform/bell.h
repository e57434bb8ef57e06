#pragma once
// The desktop's alert sound.

#include <functional>

namespace platform {

// Rings the display's bell once (nothing without a display).
void Beep();

namespace testing {
// While set, Beep calls the hook instead of ringing.
void SetBeepHook(std::function<void()> hook);
}  // namespace testing

}  // namespace platform
