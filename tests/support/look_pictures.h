#pragma once
// Pictures of a see-through window in both looks, each over a desktop of
// that look's colour, left in the build folder for a person to look at; the
// dark one's texts measured against what lies behind them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "theme/theme.h"

namespace testsupport {

// A text as a picture shows it: the contrast of its ink with the ground behind it, and whether it
// was drawn dimmed, as a switched-off choice is (at half its opacity or less).
struct ShownText {
  std::string text;
  double contrast = 0;
  bool dimmed = false;
};

// A glyph on a tile or badge ("★", "›", "i", a letter or "CSV"): a picture that says what the tile
// is, not a text to read, whose colours hold in both looks.
inline bool IsMark(const std::string& text) { return text.size() <= 3; }

// Whether a text must reach 4.5:1: neither a mark nor a switched-off choice.
inline bool MustRead(const ShownText& shown) { return !IsMark(shown.text) && !shown.dimmed; }

// At least that many texts were measured in the picture what, and each that must read does.
inline void ExpectTextsRead(const std::vector<ShownText>& texts, const std::string& what, std::size_t at_least) {
  EXPECT_GE(texts.size(), at_least) << what;
  for (const ShownText& shown : texts)
    if (MustRead(shown)) EXPECT_GE(shown.contrast, 4.5) << what << ": \"" << shown.text << "\"";
}

// The ground is the colour most of the box's rim has; the ink, the pixel inside
// that stands out of it most (antialiasing only ever softens a glyph's edges).
inline double InkContrast(const platform::Picture& picture, const platform::Rect& box) {
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height(); };
  std::map<unsigned, int> rim;
  const int left = box.x - 2, top = box.y - 2, right = box.x + box.width + 1, bottom = box.y + box.height + 1;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if ((x == left || x == right || y == top || y == bottom) && inside(x, y)) {
        const platform::Color c = picture.PixelAt(x, y);
        ++rim[static_cast<unsigned>(c.Red() << 16 | c.Green() << 8 | c.Blue())];
      }
  if (rim.empty()) return 0;
  unsigned most = rim.begin()->first;
  for (const auto& [rgb, count] : rim)
    if (count > rim[most]) most = rgb;
  const platform::Color ground = platform::Color::RGB(most >> 16 & 255, most >> 8 & 255, most & 255);
  double best = 1;
  for (int x = box.x; x < box.x + box.width; ++x)
    for (int y = box.y; y < box.y + box.height; ++y)
      if (inside(x, y)) best = std::max(best, Contrast(picture.PixelAt(x, y), ground));
  return best;
}

// Writes <name>_light.png and <name>_dark.png; false when the window gave no picture.
// settle, when given, runs after each change of look and returns once the
// window has painted in it. dark_texts, when given, receives the texts the
// window painted in the dark look, each measured in its picture.
inline bool LookPictures(platform::Window& w, VirtualClock& clock, const std::string& name,
                         const std::function<void()>& settle = nullptr,
                         std::vector<ShownText>* dark_texts = nullptr) {
  bool ok = true;
  for (const bool dark : {false, true}) {
    struct Box {
      platform::Rect box;
      bool dimmed;
    };
    std::vector<std::pair<std::string, Box>> boxes;
    if (dark && dark_texts)
      platform::testing::SetTextBoxHook([&](std::string_view text, const platform::Rect& box, platform::Color c) {
        boxes.emplace_back(text, Box{box, c.Opacity() <= 128});
      });
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    Theme::testing::SetMix(dark ? 1 : 0);  // the cards whose ink follows the theme
    clock.Advance(16);
    platform::DrainPendingEvents();
    if (settle) settle();
    platform::testing::SetTextBoxHook(nullptr);
    const platform::Picture shot = platform::SnapshotContent(w);
    if (shot.IsEmpty()) {
      ok = false;
      continue;
    }
    // The last frame's boxes: each text once, as it stands now.
    std::map<std::string, Box> last;
    for (const auto& [text, box] : boxes) last[text] = box;
    if (dark_texts)
      for (const auto& [text, box] : last) dark_texts->push_back({text, InkContrast(shot, box.box), box.dimmed});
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
bool StagePictures(Window& w, VirtualClock& clock, const std::string& name,
                   std::vector<ShownText>* dark_texts = nullptr) {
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
  const bool ok = LookPictures(w, clock, name, settle, dark_texts);
  w.Stage.OnPaint = paint;
  return ok && painted;
}

}  // namespace testsupport
