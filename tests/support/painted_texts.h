#pragma once
// The texts a painting draws, each measured against the ground around it in
// the picture painted, as LookPictures measures a window's.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/look_pictures.h"

namespace testsupport {

struct MeasuredPicture {
  platform::Picture picture;
  std::vector<ShownText> texts;  // each text once, as it was drawn last
};

// Runs paint, which paints and returns a picture, and measures the texts it drew into it.
inline MeasuredPicture Measured(const std::function<platform::Picture()>& paint) {
  std::map<std::string, std::pair<platform::Rect, bool>> boxes;
  platform::testing::SetTextBoxHook([&](std::string_view text, const platform::Rect& box, platform::Color c) {
    boxes[std::string(text)] = {box, c.Opacity() <= 128};
  });
  MeasuredPicture out{paint(), {}};
  platform::testing::SetTextBoxHook(nullptr);
  for (const auto& [text, box] : boxes) out.texts.push_back({text, InkContrast(out.picture, box.first), box.second});
  return out;
}

}  // namespace testsupport
