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
#include "support/waits.h"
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

// Frames of 16 ms pass on the virtual clock (and what comes back to the loop
// meanwhile is taken) until done holds; false when it never does.
inline bool FramesUntil(VirtualClock& clock, const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    clock.Advance(16);
    platform::RunLoopUntil(done, 5);
  }
  return done();
}

// LookPictures of a card window once its page has slid in, each look's
// picture taken after its stage has painted in that look.
template <class Window>
bool StagePictures(Window& w, VirtualClock& clock, const std::string& name) {
  int paints = 0;
  auto paint = w.Stage.OnPaint;
  w.Stage.OnPaint = [&](platform::Graphics& g) {
    ++paints;
    paint(g);
  };
  bool painted = true;
  auto settle = [&] {
    const int before = paints;
    w.Stage.Invalidate();
    painted = platform::RunLoopUntil([&] { return paints > before; }, kWaitMs) && painted;
  };
  for (int i = 0; i < 30; ++i) clock.Advance(16);
  settle();
  const bool ok = LookPictures(w, clock, name, settle);
  w.Stage.OnPaint = paint;
  return ok && painted;
}

}  // namespace testsupport
