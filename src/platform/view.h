#pragma once
// A child view placed in a Window's content area at an absolute rectangle.
// Concrete views (WebView, later canvases and fields) derive from it.

#include <memory>

#include "platform/geometry.h"

namespace platform {

class Window;
struct NativeAccess;

class View {
 public:
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Puts the view into window's content area at frame and shows it (taken
  // out of any window it was in before).
  void PlaceIn(Window& window, const Rect& frame);
  // Moves and resizes it within its window (remembered until placed).
  void SetFrame(const Rect& frame);
  Rect Frame() const;
  // Takes it out of its window; it lives on and can be placed again.
  void RemoveFromWindow();
  bool IsPlaced() const;

  void SetVisible(bool visible);
  bool IsVisible() const;
  void GrabFocus();
  bool HasFocus() const;

 protected:
  View();

 private:
  struct Impl;
  std::unique_ptr<Impl> view_impl_;
  friend struct NativeAccess;
};

}  // namespace platform
