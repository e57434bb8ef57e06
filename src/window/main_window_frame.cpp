// The main window's frame: where it opens and when its frame is remembered.
#include "platform/screens.h"
#include "window/main_window.h"

namespace {

std::vector<platform::Rect> ScreenBounds() {
  std::vector<platform::Rect> out;
  for (const platform::Screen& screen : platform::Screens()) out.push_back(screen.bounds);
  return out;
}

std::vector<platform::Rect> WorkAreas() {
  std::vector<platform::Rect> out;
  for (const platform::Screen& screen : platform::Screens()) out.push_back(screen.work_area);
  return out;
}

}  // namespace

void MainWindow::RestoreFrame() {
  std::optional<platform::Rect> model;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* hooks = MainWindows::At(i);
    auto* other = dynamic_cast<MainWindow*>(hooks);
    if (!other || other == this || other->IsClosing()) continue;
    model = other->IsVisible() ? other->Frame() : other->frame_seen_;
    break;
  }
  platform::Rect now = Frame();
  // A window larger than the screen left free by the panels would open partly
  // out of reach: the frame is made to fit it.
  platform::Rect frame = WindowFrame::FitWorkArea(
      WindowFrame::BrowserFrame(now, model, WindowFrame::RememberedFrame(), ScreenBounds()), WorkAreas());
  if (frame.size() != now.size()) Resize(frame.width, frame.height);
  if (frame.x != now.x || frame.y != now.y) Move(frame.x, frame.y);
  frame_seen_ = frame;
}

void MainWindow::RestoreAppFrame() {
  platform::Rect now = Frame();
  platform::Rect frame =
      WindowFrame::FitWorkArea(WindowFrame::AppFrame(now, AppModeID, ScreenBounds()), WorkAreas());
  if (frame.size() != now.size()) Resize(frame.width, frame.height);
  if (frame.x != now.x || frame.y != now.y) Move(frame.x, frame.y);
  frame_seen_ = frame;
}

void MainWindow::SaveFrame() {
  // Closed before the window manager placed it, the window never stood anywhere;
  // where a private window stood is no place for the next window to open.
  if (!WasPlaced() || IsPrivate) return;
  platform::Rect frame = IsVisible() ? Frame() : frame_seen_;
  if (AppModeID.empty())
    WindowFrame::SaveBrowserFrame(frame);
  else
    WindowFrame::SaveAppFrame(AppModeID, frame);
}


