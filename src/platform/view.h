#pragma once
// A child view placed in a Window's content area at an absolute rectangle.
// Concrete views (WebView, Canvas, the controls) derive from it.
//
// Stacking: each view lies above the views placed before it, for drawing and
// for the mouse alike; BringToFront puts one above all others.
// Anchors: when the content area is resized, a view keeps its distance to each
// side it is anchored to. Anchored left and right, its width follows the
// window; right only, it moves with the right edge; neither, it stays where
// it is (the same holds for top and bottom). The distances are the ones of
// the last frame given (by PlaceIn or SetFrame), taken at the content size of
// that moment; before the window has been shown, at the size asked of it.

#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"

namespace platform {

class Window;
struct NativeAccess;
struct ViewAccess;

struct AnchorSides {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
  bool operator==(const AnchorSides&) const = default;
};

class View {
 public:
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Puts the view into window's content area at frame, above every view
  // already there, and shows it unless hidden (taken out of any window it was
  // in before).
  void PlaceIn(Window& window, const Rect& frame);
  // Moves and resizes it within its window (remembered until placed).
  void SetFrame(const Rect& frame);
  // The frame in force, anchors applied.
  Rect Frame() const;
  // Takes it out of its window; it lives on and can be placed again.
  void RemoveFromWindow();
  bool IsPlaced() const;

  void SetAnchors(const AnchorSides& anchors);
  AnchorSides Anchors() const;
  // Above every other view of its window.
  void BringToFront();
  // Paints the view again (a view that paints itself otherwise, such as a web view).
  void Redraw();

  void SetVisible(bool visible);
  bool IsVisible() const;
  // Only this view of its window shows until ShowAlone(false); the others
  // keep what SetVisible asks meanwhile, and show as it says then.
  void ShowAlone(bool alone);
  // A view that, when visible, shows over a view shown alone too (a notice about it).
  void ShowOverAlone(bool over);
  // On the screen now: shown, and its window too.
  bool IsOnScreen() const;
  // A disabled view takes no input: a disabled canvas gets no mouse events,
  // a disabled field or button is greyed and cannot be used. Enabled at first.
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  void GrabFocus();
  bool HasFocus() const;

  // Shown when the mouse rests on the view; empty for none.
  void SetTooltip(const std::string& text);
  std::string Tooltip() const;

  // Where the view lies on the screen now (the frame when not on screen).
  Rect ScreenFrame() const;
  // The content area of the window the view is in, on the screen; the view's
  // own screen frame while it is in no shown window.
  Rect WindowScreenFrame() const;

 protected:
  View();

 private:
  struct Impl;
  std::unique_ptr<Impl> view_impl_;
  friend struct NativeAccess;
  friend struct ViewAccess;
};

namespace view_testing {
// The text of the toolkit's tooltip on the screen now (shown after the
// desktop's hover delay), empty while none is shown.
std::string ShownTooltip();
// Calls shown each time the view goes on the screen (in whichever window), as long as the view lasts.
void TellShown(View& view, std::function<void()> shown);
}  // namespace view_testing

}  // namespace platform
