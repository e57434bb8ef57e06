#pragma once
// Platform-internal: a web view's last frame, kept across a change of its size.
//
// A resized web view shows its page's frame of the old size until the page
// has drawn at the new one, a frame or more later. Meanwhile WebKit paints
// that frame's rows from the view's top down to the old height, and the part
// it leaves uncovered (the top rows when the view shrinks, the bottom ones
// when it grows) would show the window behind the view. What the view showed
// before the change, painted under the page's own frame until that frame
// covers the whole view, fills it with the page's pixels: the rows above the
// old frame from the same picture, the rows past it in the colour along the
// picture's edge. A view that changed size while hidden (a tab in the
// background), whose page does not draw, shows the same frame when it is
// shown again: taken then, as the page paints it within a clip of its size
// (its rows from the view's top), it lies under the page's frame as well.
//
// Painting without the compositor, WebKit paints its frame over the whole
// clip, and the part its frame does not reach comes out empty, whatever was
// under it. While a picture lies under the page, such a view's page is
// painted apart and laid over it.
//
// WebKit also paints a frame it holds in shared memory (where there is no
// GPU to share it through) upside down into the rectangle of the drawing's
// clip, which meets the clip itself only when it spans the view's height: a
// part of the view uncovered (a window moved off it) would show the window
// behind. Such a drawing gets its columns drawn apart at the view's height
// and copied within its clip.

#include <gtk/gtk.h>

namespace platform {

class WebViewLastFrame {
 public:
  explicit WebViewLastFrame(GtkWidget* view);
  ~WebViewLastFrame();
  WebViewLastFrame(const WebViewLastFrame&) = delete;
  WebViewLastFrame& operator=(const WebViewLastFrame&) = delete;

  // The view is about to take this size: keeps what it shows now, when it
  // is drawn on the screen at another size.
  void Keep(int width, int height);
  // Whether a kept picture still lies under the page.
  bool Held() const { return picture_ != nullptr; }
  // A picture of the page taken while the view is hidden and has not drawn it: once shown, the view
  // shows it whole under the page until the page's own frame covers the view. Takes the surface.
  void Cover(cairo_surface_t* picture);
  bool Covers() const { return cover_ != nullptr; }
  // Whether the page's own frame has covered the view on the screen once; looked for from the first ask on.
  bool PageShownOnce();

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
  static gboolean OnDrawn(GtkWidget* widget, cairo_t* cr, gpointer data);
  static void OnUnmap(GtkWidget* widget, gpointer data);
  // The first drawing since the view was shown again, at this size: when the view was hidden at
  // another, keeps the page's frame of that size, which the page goes on painting meanwhile.
  void KeepHiddenFrame(int width, int height);
  void Hold(cairo_surface_t* picture, int width, int height);
  void TakeEdgeColour();
  void PaintUnder(cairo_t* cr, int width, int height);
  // Paints the view's page within a clip short of its height; false when the clip spans it.
  bool PaintFullHeight(cairo_t* cr, int width, int height);
  // The view's own painting laid over what lies under it, where it paints over all of the clip;
  // false elsewhere.
  bool PaintOver(cairo_t* cr);
  bool PaintsOverWholeClip() const;
  // The page alone, as the view paints its columns x to x + width within a clip of that height.
  cairo_surface_t* DrawColumns(int x, int width, int height);
  // Whether the page's own frame alone covers the view now.
  bool PageCoversView();
  // After a drawing, the look whether the picture is still needed.
  void CheckSoon();
  void Drop();
  // Whether the cover still lies under the page: false once the page covers the view or the view's
  // size is no longer the picture's.
  bool KeepCover(int width, int height);
  void DropCover();

  GtkWidget* view_;
  cairo_surface_t* picture_ = nullptr;
  cairo_surface_t* cover_ = nullptr;
  int width_ = 0, height_ = 0;  // the picture's, in the view's units
  double edge_[4] = {};         // the colour along its bottom and right edges, RGBA
  int hidden_width_ = 0, hidden_height_ = 0;  // the page's frame when the view was hidden, till drawn again
  bool drawn_ = false;  // since the view was last shown
  bool page_watched_ = false, page_shown_ = false;  // PageShownOnce
  guint check_ = 0;     // the look, after a draw, whether the picture is still needed
  gulong handlers_[3] = {};
};

}  // namespace platform
