/*
 * Decides what mouse input on the strip means, without keeping state or acting on it: the caller
 * passes in the geometry, the last press time or the wheel travel, and carries out the result.
 * ListTag and ListIndexOf are a pair, the second undoing the first.
 */
#include "tabs/tab_strip_mouse.h"

#include <cstdlib>

#include "core/text.h"

namespace TabStripMouse {

namespace {

constexpr std::size_t kCaptionChars = 56;
constexpr const char* kListTagPrefix = "tabgo:";

}  // namespace

Press PressAt(const TabStripGeometry& strip, int x, Button button) {
  const bool contextual = button == Button::Contextual;
  // A contextual press skips the overview button and the arrows, so it opens neither and scrolls
  // nothing.
  if (x >= strip.Width() - TabStripGeometry::kOverviewWidth && !contextual) return {PressKind::Overview};
  if (strip.Overflowing() && !contextual) {
    const int r = strip.RegionRight();
    const int step = strip.ArrowStep();
    if (x >= r && x < r + TabStripGeometry::kArrowWidth) return {PressKind::ScrollBack, -1, step};
    if (x >= r + TabStripGeometry::kArrowWidth && x < r + 2 * TabStripGeometry::kArrowWidth)
      return {PressKind::ScrollOn, -1, step};
    if (x >= r + 2 * TabStripGeometry::kArrowWidth && x < r + 3 * TabStripGeometry::kArrowWidth)
      return {PressKind::List};
  }
  if (int i = strip.BodyAt(x); i >= 0) {
    if (contextual) return {PressKind::TabMenu, i};
    // The middle button closes any tab, a pinned one too, as on this desktop's browsers.
    if (button == Button::Middle) return {PressKind::Close, i};
    // The close zone is looked at only for the primary button; the contextual and middle buttons
    // treat the whole body alike.
    return {strip.InCloseZone(i, x) ? PressKind::Close : PressKind::Select, i};
  }
  const int plus = strip.PlusX();
  if (x >= plus && x < plus + TabStripGeometry::kPlusWidth) return {PressKind::Plus};
  return {PressKind::Blank};
}

bool DragStarts(int dx, int dy) { return std::abs(dx) + std::abs(dy) >= kDragThreshold; }

// This band is narrower than the one TearsOff leaves alone. At height 40 a tab reorders for y from
// -10 to 60 and tears off below -20 or above 70; released at 65 it does neither.
bool Reorders(int y, int height) { return y >= -10 && y <= height + 20; }

bool TearsOff(int x, int y, int width, int height) {
  return y < -20 || y > height + 30 || x < -40 || x > width + 40;
}

bool IsDoublePress(std::int64_t now, std::int64_t last) {
  // The 0 for no earlier press must be ruled out first, or a press while the clock still reads low
  // would count as a second one.
  return last != 0 && now - last < kDoublePressMicros;
}

WheelResult WheelTurn(double travel, int delta_x, int delta_y) {
  const int d = std::abs(delta_x) > std::abs(delta_y) ? delta_x : delta_y;
  travel += d;
  // What goes beyond one tab is dropped: from travel 0, a delta of 3 scrolls one tab and leaves
  // travel 0.
  if (travel >= 1) return {0, 1};
  if (travel <= -1) return {0, -1};
  return {travel, 0};
}

std::string ListCaption(const std::string& title, const std::string& group) {
  std::string caption = Text::LeftChars(title, kCaptionChars);
  // Both sizes are in bytes; a shorter caption means that the title was cut.
  if (caption.size() < title.size()) caption += "…";
  if (!group.empty()) caption = group + " · " + caption;
  return caption;
}

std::string ListTag(int index) { return kListTagPrefix + std::to_string(index); }

int ListIndexOf(const std::string& tag) {
  if (!Text::StartsWithNoCase(tag, kListTagPrefix)) return -1;
  const std::string number = tag.substr(std::char_traits<char>::length(kListTagPrefix));
  // At most 9 digits keep the number within a 32-bit int, since atoi has no defined result beyond
  // the range. "tabgo:12" gives 12; "tabgo:" and "tabgo:-3" give -1.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::atoi(number.c_str());
}

}  // namespace TabStripMouse
