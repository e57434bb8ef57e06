#pragma once
// Pictures of a see-through window in both looks, each over a desktop of
// that look's colour, left in the build folder for a person to look at.

#include <functional>
#include <string>

#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/snapshot.h"
#include "support/virtual_clock.h"
#include "theme/theme.h"

namespace testsupport {

// Writes <name>_light.png and <name>_dark.png; false when the window gave no picture.
// settle, when given, runs after each change of look and returns once the
// window has painted in it.
inline bool LookPictures(platform::Window& w, VirtualClock& clock, const std::string& name,
                         const std::function<void()>& settle = nullptr) {
  bool ok = true;
  for (const bool dark : {false, true}) {
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    Theme::testing::SetMix(dark ? 1 : 0);  // the cards whose ink follows the theme
    clock.Advance(16);
    platform::DrainPendingEvents();
    if (settle) settle();
    const platform::Picture shot = platform::SnapshotContent(w);
    if (shot.IsEmpty()) {
      ok = false;
      continue;
    }
    platform::Picture picture(shot.Width(), shot.Height());
    picture.Paint([&](platform::Graphics& g) {
      g.SetColor(dark ? platform::Color::RGB(44, 44, 48) : platform::Color::RGB(214, 220, 228));
      g.FillRect(0, 0, shot.Width(), shot.Height());
      g.DrawPicture(shot, 0, 0);
    });
    platform::files::WriteFileAtomic(std::string(DORV_BINARY_DIR) + "/" + name + (dark ? "_dark" : "_light") +
                                         ".png",
                                     picture.EncodePNG());
  }
  platform::SetAppLook(platform::AppLook::Light);
  Theme::testing::SetMix(0);
  return ok;
}

}  // namespace testsupport
