#pragma once
// A top-level window. Subclasses react through the Event_ methods; child views
// (web views, later canvases and fields) are placed in its content area at
// absolute rectangles, see platform::View.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/input.h"

namespace platform {

struct NativeAccess;
struct WindowEvents;

class Window {
 public:
  // A hidden window of 800 x 600; it joins the running Application, if any,
  // when shown.
  Window();
  // Destroys the window without any event; views still placed in it are
  // taken out first and live on with their owners.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& title);
  std::string Title() const;

  // Frame: position of the window on the screen and size of its content.
  // Moves and resizes are asked of the window system and take effect shortly.
  Rect Frame() const;
  // Whether the window system has placed the window since it was first shown.
  bool WasPlaced() const;
  void SetFrame(const Rect& frame);
  void Move(int x, int y);
  void Resize(int width, int height);
  // The content area's size; before the window is first shown, the size asked of it.
  Size ContentSize() const;
  // Bounds of the content size for the user's resizing and for Resize; each
  // call keeps the other bound.
  void SetMinimumSize(int width, int height);
  void SetMaximumSize(int width, int height);

  // A colour of the window's own behind its views, or none (the theme's).
  void SetBackgroundColor(std::optional<Color> color);

  void Show();
  void Hide();
  bool IsVisible() const;
  // Shows the window, brings it to the front and gives it the focus.
  void Present();
  // Shows a window the program opens without the user's own action (unasked.h):
  // centred over `over` (else the front window) and kept in front of it; it
  // takes the focus only when the user is not typing, and drops the keys and
  // clicks of its first moment.
  void PresentUnasked(Window* over = nullptr);
  bool IsActive() const;
  // Minimised to the desktop's task bar (iconified).
  void Minimize();
  bool IsMinimized() const;
  // Brings a minimised window back.
  void Restore();
  // Maximised windows fill their screen's work area; the toggle goes between
  // that and the frame the window had.
  bool IsMaximized() const;
  void ToggleMaximized();
  bool IsFullscreen() const;
  // Asks the window manager to give the window the whole screen, or its frame
  // back; Event_FullscreenChanged follows once it has.
  void SetFullscreen(bool on);
  // Called from a canvas's MouseDown: the window follows the mouse while the
  // pressed button is held, moved by the window system.
  void BeginMoveDrag();

  // As when the user clicks the close button: Event_CloseRequest may refuse.
  // The request is delivered on a later turn of the event loop.
  void RequestClose();
  // The application quits: asks Event_CloseRequest (app_quitting true) now
  // and closes the window when it agrees. True when the window is closed.
  bool CloseForQuit();
  // Closes at once without asking: hides the window, leaves the application
  // and fires Event_Closed (once). The object may be destroyed from inside
  // Event_Closed or at any time later.
  void Close();
  bool IsClosed() const;
  // Expires when the object is destroyed: a handle for code that may outlive
  // the window (some windows delete themselves once closed).
  std::weak_ptr<char> LifeToken() const;

 protected:
  // Return false to keep the window open; app_quitting tells a request of
  // the quitting application from one of the user or the program.
  virtual bool Event_CloseRequest(bool app_quitting) {
    (void)app_quitting;
    return true;
  }
  virtual void Event_Closed() {}
  virtual void Event_Resized() {}
  virtual void Event_Moved() {}
  // The window manager has put the window in full screen or taken it out.
  virtual void Event_FullscreenChanged() {}
  virtual void Event_Activated() {}
  virtual void Event_Deactivated() {}
  // A key pressed while the window has the focus, before the focused view
  // sees it; true when the window used it (the view then never sees it).
  virtual bool Event_KeyDown(const KeyEvent& e) {
    (void)e;
    return false;
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct NativeAccess;
  friend struct WindowEvents;
};

// The windows made and not yet closed, in the order they were made.
std::vector<Window*> OpenWindows();
// The same windows front to back, by our own record: a window comes first when
// it is shown, brought forward or activated; windows never shown keep the order
// they were made in, behind the others.
std::vector<Window*> WindowsFrontToBack();

// The user's last key press or left-button press in any of the program's
// windows, by MonotonicMicros (loop.h); 0 before the first. Our own record,
// kept by every Window, for the tests of a recent user gesture.
std::int64_t LastUserPressMicros();
// Records a press now; the windows call it, tests stand in for the user with it.
void NoteUserPress();
// The user's last key press (modifiers alone aside) in any of the program's windows; 0 before the first.
std::int64_t LastKeyPressMicros();
// Whether the last press recorded went to a web page's view (a key while one
// has the focus, a click on one) rather than to the window's own controls;
// a press NoteUserPress records counts as the page's.
bool LastPressInPage();
// The presses recorded so far in this run: tells one press from the next.
std::uint64_t UserPressCount();
// Whether one of the program's windows has the keyboard focus.
bool AnyWindowActive();

}  // namespace platform
