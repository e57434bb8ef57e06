#pragma once
// Looks and behaviours of windows and views that the plain window and view
// classes do not offer: our own title bar, card windows, opacity,
// child windows, moving and maximising from the program, and the stacking of
// views. No state of its own: each call works on the window or view as it is.
//
// Our own title bar: the window draws no title bar of the system's; its
// content reaches the top edge, where the program's chrome serves as the title
// bar, and close, minimise and maximise buttons of ours lie in its top-left
// corner (see the 78 px that the tab strip keeps free). The toolkit draws the
// window's edges itself (shadow and resize borders where a compositor runs).
//
// A card window: the same without any button, a clear window with rounded
// corners over a backdrop of our own, a shadow where a compositor runs, moved
// by dragging its background. A blurred backdrop behind windows and views
// does not exist here.
//
// Every operation takes null for an absent window or view and then does
// nothing (or answers false or null).

namespace platform {

class Picture;
class View;
class WebView;
class Window;

namespace WindowStyle {

// A native window or view, for code that keeps one without knowing its kind.
using NativeHandle = void*;

// ---- windows ----

// The window system's window behind a window.
NativeHandle NativeWindow(const Window* window);

// Our own title bar on, or the standard one back (title shown, the system's
// buttons). True when the window took the style. A window that has been on
// the screen with the system's title bar keeps it: asked to take ours, it
// answers false.
bool Apply(Window* window, bool on);
// The card look, given while the window opens (a window already on the
// screen stays opaque).
void StyleCard(Window* window);
// On a card window: our close button shown again; minimise and maximise stay hidden.
void ShowCloseButton(Window* window);
// Whether a press on the window's background (where no view lies) moves the window.
void SetMovableByBackground(Window* window, bool on);
// The card becomes a child of parent: kept above it and moved along when parent moves.
void AttachCard(Window* card, Window* parent);
// Whole-window opacity from 0 (invisible) to 1 (opaque); shows where a compositor runs.
void SetAlpha(Window* window, double alpha);
double Alpha(const Window* window);
// The icon every window shows in the desktop's task bar and switcher.
void SetDefaultIcon(const Picture& icon);
bool IsMinimized(const Window* window);
// Brings a minimised window back, and shows it in every case.
void Restore(Window& window);
// From a mouse-down handler: the window follows the pointer while that button
// stays down. Nothing outside the handling of a press.
void StartDrag(Window* window);
// Maximises the window, or gives it its size back when it is maximised.
void ToggleZoom(Window* window);
bool IsZoomed(const Window* window);

// ---- views ----

// The native view of a control, for the operations below.
NativeHandle NativeView(const View* view);
// The web view draws no background of its own: what lies beneath shows
// where the page paints nothing. True when done.
bool MakeWebViewTransparent(WebView* viewer);
void SetViewHidden(NativeHandle view, bool hidden);
// Above every other view beside it.
void BringToFront(NativeHandle view);
// Directly below reference, among the views beside reference; nothing when
// view does not lie beside reference.
void SendBelow(NativeHandle view, NativeHandle reference);

}  // namespace WindowStyle
}  // namespace platform
