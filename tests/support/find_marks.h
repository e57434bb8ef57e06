#pragma once
// The find marks in a picture of a page.

#include "platform/color.h"
#include "platform/picture.h"

namespace testsupport {

// Bands of rows where the highlight colour of a match shows: one per marked line.
inline int MarkedBands(const platform::Picture& shot) {
  int bands = 0;
  bool previous = false;
  for (int y = 0; y < shot.Height(); ++y) {
    bool marked = false;
    for (int x = 0; x < shot.Width() && !marked; ++x) {
      const platform::Color c = shot.PixelAt(x, y);
      marked = c.Red() > 200 && c.Green() > 200 && c.Blue() < 120;
    }
    if (marked && !previous) ++bands;
    previous = marked;
  }
  return bands;
}

}  // namespace testsupport
