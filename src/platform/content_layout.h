#pragma once
// Platform-internal: the content area of a window as the container of its
// views. It keeps their anchors when the area is resized, keeps the window
// system's stacking of their input windows in placing order (showing a hidden
// view would otherwise lift it above later ones) and draws them in that order. Only
// src/platform/*.cpp include this header.

#include <gtk/gtk.h>

#include "platform/geometry.h"
#include "platform/view.h"

namespace platform {

struct ViewAccess {
  // The View behind a widget placed by one, or null.
  static View* ViewOf(GtkWidget* widget);
  // Moves and resizes the view for a content area of this size (nothing
  // when the anchors leave it where it is). True when its frame changed.
  static bool FollowContent(View& view, Size content);
};

namespace content_layout {

// Called right after the widget was put into the layout.
void Track(GtkLayout* layout, GtkWidget* widget);
// The content size that anchor distances are measured against now.
Size CurrentSize(GtkLayout* layout);
// The largest size a window may take (its maximum hint), which its size
// before the first showing keeps to.
void NoteMaximumSize(GtkWindow* window, int width, int height);

}  // namespace content_layout

}  // namespace platform
