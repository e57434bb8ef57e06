/*
 * Plays a veil by the clock: Start covers the window and arms a timer, and each Step derives the
 * progress from the start time, so late steps do not lengthen it, until the end uncovers and, for
 * "off", asks for the close.
 */
#include "window/private_veil.h"

#include "core/text.h"

std::int64_t VeilPlayer::LengthMicros(const std::string& mode) {
  return Text::EqualsNoCase(mode, "off") ? kOffMicros : kOnMicros;
}

void VeilPlayer::Start(const std::string& mode) {
  PVMode = mode;
  PVStart = platform::MonotonicMicros();
  PVProgress = 0;
  PVRunning = true;
  if (hooks_.cover) hooks_.cover();
  if (hooks_.repaint) hooks_.repaint();
  timer_.Start(kStepMs, [this] { Step(); });
}

void VeilPlayer::Step() {
  if ((hooks_.closing && hooks_.closing()) || !PVRunning) return;
  const std::int64_t length = LengthMicros(PVMode);
  PVProgress =
      static_cast<double>(platform::MonotonicMicros() - PVStart) / static_cast<double>(length);
  if (PVProgress >= 1) {
    // Cleared before the hooks, so they find the veil finished.
    PVRunning = false;
    if (hooks_.uncover) hooks_.uncover();
    if (Text::EqualsNoCase(PVMode, "off") && hooks_.close) hooks_.close();
    return;
  }
  if (hooks_.repaint) hooks_.repaint();
  timer_.Start(kStepMs, [this] { Step(); });
}
