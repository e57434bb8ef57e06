#pragma once
// Thumbnails of tabs for the tab overview: a picture of the part of the page
// a tab shows, 440 wide, kept in memory as a JPEG data address in the tab's
// Thumb. Requests from every window wait in one queue and are taken one at a
// time; a tab is captured only when its view is shown and it is not loading
// when its turn comes, otherwise it is dropped and keeps its old picture.
//
// Each capture carries a number of its own: an answer that comes after its
// capture was given up (5 s without one) or after its tab went is dropped,
// so it can neither land on another tab nor end another capture.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/picture.h"
#include "tab/tab_state.h"

namespace ThumbCapture {

inline constexpr int kWidth = 440;
inline constexpr int kJpegQuality = 62;  // out of 100
inline constexpr std::size_t kMaxJpegBytes = 4'000'000;
inline constexpr int kWatchdogMs = 5000;
inline constexpr std::string_view kPrefix = "data:image/jpeg;base64,";

// How tabs are pictured. The program's own camera works on the web views of
// browser tabs; tests put stand-ins in its place.
class Camera {
 public:
  virtual ~Camera() = default;
  // The tab's view is shown in its window.
  virtual bool Shown(TabState& tab) = 0;
  // Starts a picture of the tab, kWidth wide; false when none could start.
  // done runs at most once, perhaps at once, perhaps never.
  virtual bool Start(TabState& tab, std::function<void(std::optional<platform::Picture>)> done) = 0;
};

// Queues the tab unless it waits already, then starts the next capture when
// none runs: a shown, idle tab is being captured before this returns. Null
// is ignored.
void Request(TabState* tab);
// Runs then once the tab waits for no capture: at once when it waits for
// none, else when its capture ends, is dropped or given up, or the tab goes.
void WhenDone(const TabState* tab, std::function<void()> then);
// The tab goes away: it leaves the queue, and a capture of it under way is
// given up (the next one starts on a later turn).
void Forget(const TabState* tab);

// ---- for tests ----
// Puts a camera in place (null: the program's own) and starts afresh: empty
// queue, no capture running.
void UseCamera(std::unique_ptr<Camera> camera);
bool Busy();
std::size_t Queued();

// ---- the data address ----
// kPrefix and the Base64 of the bytes on one line; "" for no bytes or more
// than kMaxJpegBytes.
std::string DataURIOfJPEG(std::string_view jpeg);
// The picture as such an address; "" when it cannot be encoded.
std::string ToDataURI(const platform::Picture& picture);

}  // namespace ThumbCapture
