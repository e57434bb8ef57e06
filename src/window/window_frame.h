#pragma once
// Where a main window opens and how its frame is remembered. Browser and
// private windows share one frame in the settings; a further window cascades
// from an open one; each web-app window keeps its own frame file in the data
// folder. The rules take the screens' rectangles as arguments, so that they
// work without a display.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/loop.h"

namespace WindowFrame {

using platform::Rect;

// Offset of a window cascaded from an open one.
constexpr int kCascade = 26;
// Smallest frames worth restoring or saving.
constexpr int kMinWidth = 500, kMinHeight = 300;
constexpr int kMinAppWidth = 300, kMinAppHeight = 200;
// Delay of the save after a move or resize.
constexpr int kSaveDelayMs = 800;

// Whether the frame can be grabbed on the screen: at least 160 points of it
// across, and 40 of the 60 points of its top strip, lie on the screen.
bool LiesOnScreen(const Rect& frame, const Rect& screen);
bool LiesOnAnyScreen(const Rect& frame, const std::vector<Rect>& screens);

// The frame a browser or private window opens with. current is what the
// window has now; model is the frame of an open main window to cascade from;
// remembered the frame in the settings.
Rect BrowserFrame(const Rect& current, const std::optional<Rect>& model, const Rect& remembered,
                  const std::vector<Rect>& screens);
// The frame made to fit the work area (the screen less its panels) of the
// monitor it lies on most, else of the first: no larger than that area and
// moved into it. Without work areas the frame stays as it is.
Rect FitWorkArea(const Rect& frame, const std::vector<Rect>& work_areas);
// The remembered frame of the settings.
Rect RememberedFrame();
// Stores the frame in the settings and writes them; false when the frame is
// too small or already the one stored (nothing is written then).
bool SaveBrowserFrame(const Rect& frame);

// ---- web-app windows ----
// "webapp-cadre-<id without '/'>.txt" in the data folder.
std::filesystem::path AppFramePath(const std::string& app_id);
// "left,top,width,height".
std::string AppFrameText(const Rect& frame);
// The four first values of a frame file's text, or nothing with fewer.
std::optional<Rect> ParseAppFrame(std::string_view text);
// The frame a web-app window opens with: the size of its file when large
// enough, and the position too when it lies on one of the screens.
Rect AppFrame(const Rect& current, const std::string& app_id, const std::vector<Rect>& screens);
// Writes the frame file whole; false when the frame is too small or the file
// could not be written.
bool SaveAppFrame(const std::string& app_id, const Rect& frame);

// The deferred save: the first move or resize after a save arms it, later
// ones within the delay do not postpone it. When it runs it saves unless the
// window has begun closing.
class DeferredSave {
 public:
  DeferredSave(std::function<bool()> closing, std::function<void()> save)
      : closing_(std::move(closing)), save_(std::move(save)) {}

  // A save is pending.
  bool Scheduled() const { return scheduled_; }
  void Schedule();
  // The deferred save itself.
  void Flush();

 private:
  std::function<bool()> closing_;
  std::function<void()> save_;
  bool scheduled_ = false;
  platform::OneShotTimer timer_;
};

}  // namespace WindowFrame
