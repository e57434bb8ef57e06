#include "window/private_veil.h"

#include "core/text.h"

std::int64_t VeilPlayer::LengthMicros(const std::string& mode) {
  return Text::EqualsNoCase(mode, "off") ? kOffMicros : kOnMicros;
}

void VeilPlayer::Start(const std::string& mode) {
  window_.PVMode = mode;
  window_.PVStart = platform::MonotonicMicros();
  window_.PVProgress = 0;
  window_.PVRunning = true;
  if (hooks_.cover) hooks_.cover();
  if (hooks_.repaint) hooks_.repaint();
  timer_.Start(kStepMs, [this] { Step(); });
}

void VeilPlayer::Step() {
  if (window_.WindowClosed || !window_.PVRunning) return;
  const std::int64_t length = LengthMicros(window_.PVMode);
  window_.PVProgress =
      static_cast<double>(platform::MonotonicMicros() - window_.PVStart) / static_cast<double>(length);
  if (window_.PVProgress >= 1) {
    window_.PVRunning = false;
    if (hooks_.uncover) hooks_.uncover();
    if (Text::EqualsNoCase(window_.PVMode, "off") && hooks_.close) hooks_.close();
    return;
  }
  if (hooks_.repaint) hooks_.repaint();
  timer_.Start(kStepMs, [this] { Step(); });
}
