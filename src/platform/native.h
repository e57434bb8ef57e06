#pragma once
// Platform-internal access to the GTK objects behind our wrappers. Only
// src/platform/*.cpp include this header.

#include <gtk/gtk.h>

namespace platform {

// The colour (Color::value) a label was given, on its GtkLabel; none for black.
inline constexpr const char* kDesignedColourKey = "dorv-designed-colour";

class Application;
class View;
class Window;

struct NativeAccess {
  static GtkWindow* WindowOf(const Window& window);
  // The container of a window's child views (a GtkLayout).
  static GtkLayout* ContentOf(const Window& window);
  static GtkWidget* WidgetOf(const View& view);
  // Called once by a concrete view's constructor; takes a reference of its own.
  static void SetWidget(View& view, GtkWidget* widget);
  // Takes the widget away from the view, whose end then leaves it where it is; the caller holds
  // the reference returned.
  static GtkWidget* TakeWidget(View& view);
  // Null before Run, in a remote instance, and after it ended.
  static GtkApplication* RunningApplication();
};

// The overlay around a window's content, whose layers lie above every view
// (the drawn window buttons); null for a window that Window did not make.
GtkOverlay* LayersOf(GtkWindow* window);
// The vertical box of a window: its menu bar, while out, takes a band at its
// top and pushes the layers, and with them every view, down.
GtkBox* BandsOf(GtkWindow* window);

// A modal question's window, before it is shown: one that the window manager
// lets the user move and close, never minimise, maximise or resize, since a
// question out of sight would hold its parent without a way back to it.
void MarkAsQuestion(GtkWindow* window);

}  // namespace platform
