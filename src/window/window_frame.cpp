/*
 * Chooses, checks and stores window frames. Opening takes a remembered size when it is large
 * enough, and its position only when that can be grabbed on a screen; saving refuses frames below
 * the same minimums. Browser frames go to the settings and web-app frames to one text file each,
 * while DeferredSave gathers a burst of moves into one save.
 */
#include "window/window_frame.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "platform/files.h"

namespace WindowFrame {

namespace {

// Sums in 64 bits: frames read from files may hold any int.
long long Overlap(long long a, long long a_len, long long b, long long b_len) {
  // Negative when the spans lie apart, by the size of the gap. Spans 0 to 100 and 60 to 200 give
  // 100 - 60 = 40.
  return std::min(a + a_len, b + b_len) - std::max(a, b);
}

}  // namespace

bool LiesOnScreen(const Rect& frame, const Rect& screen) {
  // A frame 1100 wide at x = -1000 shows 100 points on a screen that starts at 0 and is 1920 wide,
  // so it fails the test for 160.
  return Overlap(frame.x, frame.width, screen.x, screen.width) >= 160 &&
         Overlap(frame.y, 60, screen.y, screen.height) >= 40;
}

bool LiesOnAnyScreen(const Rect& frame, const std::vector<Rect>& screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Rect& s) { return LiesOnScreen(frame, s); });
}

Rect BrowserFrame(const Rect& current, const std::optional<Rect>& model, const Rect& remembered,
                  const std::vector<Rect>& screens) {
  // A window to cascade from wins over the remembered frame, and its size is taken without the
  // minimum test.
  if (model) return {model->x + kCascade, model->y + kCascade, model->width, model->height};
  if (remembered.width < kMinWidth || remembered.height < kMinHeight) return current;
  Rect out = current;
  out.width = remembered.width;
  out.height = remembered.height;
  if (LiesOnAnyScreen(remembered, screens)) {
    out.x = remembered.x;
    out.y = remembered.y;
  }
  return out;
}

Rect FitWorkArea(const Rect& frame, const std::vector<Rect>& work_areas) {
  if (work_areas.empty()) return frame;
  const Rect* area = &work_areas.front();
  long long most = 0;
  for (const Rect& a : work_areas) {
    const long long across = std::max(0LL, Overlap(frame.x, frame.width, a.x, a.width));
    const long long down = std::max(0LL, Overlap(frame.y, frame.height, a.y, a.height));
    // Only a larger share replaces the choice: equal shares keep the earlier area, and a frame
    // that touches none keeps the first.
    if (across * down > most) {
      most = across * down;
      area = &a;
    }
  }
  Rect out = frame;
  // The size is cut before the position is clamped, which keeps the upper bound from falling below
  // the lower one, as std::clamp requires. In an area from 0 to 1000, a frame 400 wide at 900
  // moves to 600.
  out.width = std::min(frame.width, area->width);
  out.height = std::min(frame.height, area->height);
  out.x = std::clamp(frame.x, area->x, area->x + area->width - out.width);
  out.y = std::clamp(frame.y, area->y, area->y + area->height - out.height);
  return out;
}

Rect RememberedFrame() { return {Settings::Look().WinLeft, Settings::Look().WinTop, Settings::Look().WinWidth, Settings::Look().WinHeight}; }

bool SaveBrowserFrame(const Rect& frame) {
  if (frame.width < kMinWidth || frame.height < kMinHeight) return false;
  if (frame == RememberedFrame()) return false;
  Settings::Look().WinLeft = frame.x;
  Settings::Look().WinTop = frame.y;
  Settings::Look().WinWidth = frame.width;
  Settings::Look().WinHeight = frame.height;
  Settings::Save();
  return true;
}

std::filesystem::path AppFramePath(const std::string& app_id) {
  std::string id = app_id;
  // The id becomes part of a single file name, where a '/' would be read as a folder separator.
  id.erase(std::remove(id.begin(), id.end(), '/'), id.end());
  return Settings::DataFolder() / ("webapp-cadre-" + id + ".txt");
}

std::string AppFrameText(const Rect& frame) {
  return Numbers::Str(frame.x) + "," + Numbers::Str(frame.y) + "," + Numbers::Str(frame.width) + "," +
         Numbers::Str(frame.height);
}

std::optional<Rect> ParseAppFrame(std::string_view text) {
  std::vector<std::string> parts = Text::Split(Text::Trim(text), ',');
  if (parts.size() < 4) return std::nullopt;
  auto value = [&](std::size_t i) { return Numbers::WholePart(Numbers::Val(parts[i])); };
  return Rect{value(0), value(1), value(2), value(3)};
}

Rect AppFrame(const Rect& current, const std::string& app_id, const std::vector<Rect>& screens) {
  platform::files::ReadResult file = platform::files::ReadFile(AppFramePath(app_id));
  if (!file.ok()) return current;
  std::optional<Rect> saved = ParseAppFrame(file.data);
  if (!saved || saved->width < kMinAppWidth || saved->height < kMinAppHeight) return current;
  Rect out = current;
  out.width = saved->width;
  out.height = saved->height;
  if (LiesOnAnyScreen(*saved, screens)) {
    out.x = saved->x;
    out.y = saved->y;
  }
  return out;
}

bool SaveAppFrame(const std::string& app_id, const Rect& frame) {
  if (frame.width < kMinAppWidth || frame.height < kMinAppHeight) return false;
  return platform::files::WriteFileAtomic(AppFramePath(app_id), AppFrameText(frame));
}

void DeferredSave::Schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  timer_.Start(kSaveDelayMs, [this] { Flush(); });
}

void DeferredSave::Flush() {
  // Cleared before saving, so that a move or resize during the save can arm the next one. The
  // cancel matters when Flush is called before the delay is over.
  scheduled_ = false;
  timer_.Cancel();
  if (closing_ && closing_()) return;
  if (save_) save_();
}

}  // namespace WindowFrame
