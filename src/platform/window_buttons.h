#pragma once
// Platform-internal: the close, minimise and maximise buttons that we draw in
// the top-left corner of a window whose own title bar is ours. They lie above
// every view of the window (in the window's overlay), 12 px circles centred at
// x 20, 40 and 60 and y 20, inside the 78 px that the tab strip keeps free.
// Around them the little area behaves as a title bar: dragging moves the
// window, a double press maximises it or gives its size back. Only
// src/platform/*.cpp include this header.

#include <gtk/gtk.h>

namespace platform::window_buttons {

enum : int { kClose = 1, kMinimize = 2, kMaximize = 4, kAll = kClose | kMinimize | kMaximize };

// Shows the buttons of the set (a combination of the flags above); 0 takes
// them away. Nothing for a window without an overlay.
void Show(GtkWindow* window, int buttons);
// The set shown now.
int Shown(GtkWindow* window);

// What the buttons do, also for callers of their own.
void ToggleMaximized(GtkWindow* window);
// Moves the window with the pointer while the button of this press stays down.
void BeginMove(GtkWindow* window, const GdkEventButton* press);

}  // namespace platform::window_buttons
