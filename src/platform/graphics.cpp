/*
 * Draws shapes, text and pictures on a cairo context and measures text with Pango.
 * GraphicsAccess::Paint wraps the caller's context in a Graphics, runs the drawing callback and
 * then undoes its changes of transformation, clip and settings. The setters for colour, pen, font
 * and alpha merely change a State, which the drawing calls hand to cairo as they paint.
 * Transformation and clip live in cairo itself, so Save and Restore must move both stacks
 * together. A Path only records steps, replayed when it is filled or stroked.
 */
#include "platform/graphics.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics_native.h"

namespace platform {
namespace {

// The settings that cairo is not told of until something is drawn. Save copies the whole struct,
// so a field added here is saved and restored with no further code.
struct State {
  Color color = Color::Hex(0x000000);
  double pen = 1;
  LineEnds ends = LineEnds::Butt;
  Font font;
  double alpha = 1;
};

// One text context for every measure and every paint, so that a width measured
// outside a paint is the width painted.
PangoContext* TextContext() {
  // Made at the first call and kept from then on; the screen's font options are read at that
  // moment only. Without a screen Pango's own defaults stay.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    if (GdkScreen* screen = gdk_screen_get_default()) {
      if (const cairo_font_options_t* options = gdk_screen_get_font_options(screen))
        pango_cairo_context_set_font_options(c, options);
    }
    return c;
  }();
  return context;
}

// A Pango layout of one text in one font, owned for the object's lifetime. With max_width above 0
// the text is kept to one line and cut with an ellipsis; with 0 it has no limit and line breaks in
// it start new lines.
struct Layout {
  PangoLayout* layout;
  explicit Layout(std::string_view text, const Font& font, double max_width = 0)
      : layout(pango_layout_new(TextContext())) {
    PangoFontDescription* d = pango_font_description_new();
    std::string family = font.family.empty() ? SystemFontFamily() : font.family;
    pango_font_description_set_family(d, family.c_str());
    // An absolute size counts in pixels rather than points, so the screen's resolution does not
    // change it: size 12 becomes 12 * 1024 = 12288 Pango units. Sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(d, std::max(font.size, 1.0) * PANGO_SCALE);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, d);
    // The layout has taken its own copy of the description.
    pango_font_description_free(d);
    if (max_width > 0) {
      pango_layout_set_single_paragraph_mode(layout, TRUE);
      pango_layout_set_width(layout, static_cast<int>(max_width * PANGO_SCALE));
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    // The length is passed along because a string_view need not end in a NUL.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  ~Layout() { g_object_unref(layout); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Converts Pango units back to pixels. The logical box is used, not the ink, so spaces count in
  // the width; the ascent is the distance from the top to the first line's baseline.
  TextExtent Extent() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE,
            static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE};
  }
};

// Adds the outline clockwise from the top right corner; cairo_arc itself draws the straight sides
// that join one corner to the next. w and h must not be negative, or std::clamp gets an upper
// bound below its lower one; the callers see to that.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius is at most half the shorter side: for 100 by 20 a radius of 15 becomes 10, which
  // makes the short ends half circles.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Keeps cairo from drawing a line from an earlier current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Adds a unit circle stretched to the box. An empty box adds nothing, as scaling by 0 would leave
// cairo with a matrix it cannot invert and put the context in an error state.
void OvalPath(cairo_t* cr, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Undoes the stretching before the caller strokes, so that the pen keeps an even width all
  // round. The path survives, since cairo_restore does not touch it.
  cairo_restore(cr);
}

std::function<void(std::string_view)>& DrawTextHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

std::function<void(std::string_view, const Rect&, Color)>& TextBoxHook() {
  static std::function<void(std::string_view, const Rect&, Color)> hook;
  return hook;
}

// The layout's ink box drawn from the present point, in the surface's pixels.
Rect DeviceInkBox(cairo_t* cr, PangoLayout* layout) {
  // Relies on the caller having moved the current point to the layout's top left corner, which the
  // ink box is relative to.
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  double x0, y0;
  cairo_get_current_point(cr, &x0, &y0);
  // All four corners are transformed and their extremes taken, so the box holds under any
  // transformation, not just a shift.
  double xs[2] = {x0 + ink.x, x0 + ink.x + ink.width}, ys[2] = {y0 + ink.y, y0 + ink.y + ink.height};
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (double x : xs)
    for (double y : ys) {
      double dx = x, dy = y;
      cairo_user_to_device(cr, &dx, &dy);
      left = std::min(left, dx), right = std::max(right, dx);
      top = std::min(top, dy), bottom = std::max(bottom, dy);
    }
  // Rounds outwards so that no partly covered pixel is lost: from 10.25 to 20.5 gives a left edge
  // of 10 and a width of 21 - 10 = 11.
  const int l = static_cast<int>(std::floor(left)), t = static_cast<int>(std::floor(top));
  return {l, t, static_cast<int>(std::ceil(right)) - l, static_cast<int>(std::ceil(bottom)) - t};
}

}  // namespace

// Takes the family out of GTK's font setting, which also carries style and size: "Cantarell Bold
// 11" gives "Cantarell". Falls back to "Sans" when there are no settings or no family is named.
std::string SystemFontFamily() {
  std::string family = "Sans";
  if (GtkSettings* settings = gtk_settings_get_default()) {
    gchar* name = nullptr;
    g_object_get(settings, "gtk-font-name", &name, nullptr);
    if (name) {
      PangoFontDescription* d = pango_font_description_from_string(name);
      if (const char* f = pango_font_description_get_family(d); f && *f) family = f;
      pango_font_description_free(d);
      g_free(name);
    }
  }
  return family;
}

// Measures the text uncut; DrawText with a max_width may paint less than this width.
TextExtent MeasureText(std::string_view text, const Font& font) { return Layout(text, font).Extent(); }

// ---- Path ----

void Path::MoveTo(double x, double y) { ops_.push_back({Op::Move, {x, y}}); }
void Path::LineTo(double x, double y) { ops_.push_back({Op::Line, {x, y}}); }
// Angles are in radians and run clockwise on the screen, as y grows downwards. When end is less
// than start, cairo adds full turns to it: 0 to -pi/2 sweeps three quarters of the circle. A line
// joins the arc to a point already in the path.
void Path::Arc(double cx, double cy, double radius, double start, double end) {
  ops_.push_back({Op::Arc, {cx, cy, radius, start, end}});
}
void Path::Close() { ops_.push_back({Op::Close, {}}); }

// ---- Graphics ----

struct Graphics::Impl {
  cairo_t* cr = nullptr;
  double width = 0, height = 0;
  State state;
  std::vector<State> saved;

  // The colour's own alpha and the state's multiply: 0.5 and 0.5 paint at 0.25. As this happens at
  // each draw, SetColor and SetAlpha may come in either order.
  void Source(Color c) const {
    RGBA v = ToRGBA(c);
    cairo_set_source_rgba(cr, v.red, v.green, v.blue, v.alpha * state.alpha);
  }
  void Fill() {
    Source(state.color);
    cairo_fill(cr);
  }
  // The width is set in the units of the present transformation, so a pen of 1 after Scale(2)
  // paints 2 units wide. cairo_stroke, like cairo_fill, uses up the path.
  void Stroke() {
    Source(state.color);
    cairo_set_line_width(cr, state.pen);
    const bool round = state.ends == LineEnds::Round;
    cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
  // Replaces whatever path the context holds with the recorded steps; the Path itself stays
  // unchanged and can be drawn again.
  void AddPath(const Path& path) {
    cairo_new_path(cr);
    for (const auto& p : path.ops_) {
      switch (p.op) {
        case Path::Op::Move:
          cairo_move_to(cr, p.v[0], p.v[1]);
          break;
        case Path::Op::Line:
          cairo_line_to(cr, p.v[0], p.v[1]);
          break;
        case Path::Op::Curve:
          cairo_curve_to(cr, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5]);
          break;
        case Path::Op::Arc:
          cairo_arc(cr, p.v[0], p.v[1], p.v[2], p.v[3], p.v[4]);
          break;
        case Path::Op::Close:
          cairo_close_path(cr);
          break;
      }
    }
  }
};

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::~Graphics() = default;

// The context is borrowed, and the Graphics ends with this call, so draw must not keep a reference
// to it. Each paint starts from the defaults of State, not from settings of an earlier one.
void GraphicsAccess::Paint(cairo_t* cr, double width, double height,
                           const std::function<void(Graphics&)>& draw) {
  auto impl = std::make_unique<Graphics::Impl>();
  impl->cr = cr;
  impl->width = width;
  impl->height = height;
  cairo_save(cr);
  // Saving does not cover the path, so one left by the caller is dropped here.
  cairo_new_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Graphics g(std::move(impl));
  // Runs when draw throws as well. It is declared after g and so destroyed before it, while the
  // Impl it points to still lives.
  struct Restore {
    cairo_t* cr;
    Graphics::Impl* impl;
    ~Restore() {
      // Saves left open by the drawing are closed too.
      for (std::size_t i = impl->saved.size(); i > 0; --i) cairo_restore(cr);
      // Matches the cairo_save above: with two Saves left open, cairo_restore runs three times in
      // all.
      cairo_restore(cr);
    }
  } restore{cr, g.impl_.get()};
  draw(g);
}

// The size given to Paint; Translate, Scale and clips do not change it.
double Graphics::Width() const { return impl_->width; }
double Graphics::Height() const { return impl_->height; }

void Graphics::SetColor(Color color) { impl_->state.color = color; }
Color Graphics::GetColor() const { return impl_->state.color; }
// A negative width becomes 0, and a stroke of width 0 paints nothing.
void Graphics::SetPenWidth(double width) { impl_->state.pen = std::max(width, 0.0); }
double Graphics::PenWidth() const { return impl_->state.pen; }
void Graphics::SetLineEnds(LineEnds ends) { impl_->state.ends = ends; }
LineEnds Graphics::GetLineEnds() const { return impl_->state.ends; }
void Graphics::SetFont(const Font& font) { impl_->state.font = font; }
const Font& Graphics::GetFont() const { return impl_->state.font; }
void Graphics::SetFontSize(double size) { impl_->state.font.size = size; }
void Graphics::SetBold(bool bold) { impl_->state.font.bold = bold; }
void Graphics::SetAlpha(double alpha) { impl_->state.alpha = std::clamp(alpha, 0.0, 1.0); }
double Graphics::Alpha() const { return impl_->state.alpha; }

void Graphics::Save() {
  impl_->saved.push_back(impl_->state);
  cairo_save(impl_->cr);
}

void Graphics::Restore() {
  // An extra Restore is ignored; otherwise it would undo the cairo_save that belongs to Paint.
  if (impl_->saved.empty()) return;
  impl_->state = impl_->saved.back();
  impl_->saved.pop_back();
  cairo_restore(impl_->cr);
}

void Graphics::Translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }
void Graphics::Scale(double factor) {
  // Zero or a negative factor is ignored: 0 would make the matrix impossible to invert, a negative
  // one would mirror the drawing.
  if (factor > 0) cairo_scale(impl_->cr, factor, factor);
}

// Intersects with the clip in force, so clips only shrink until a Restore. A negative size counts
// as 0, which hides all that follows rather than leaving the clip as it was.
void Graphics::ClipRect(double x, double y, double width, double height) {
  cairo_new_path(impl_->cr);
  cairo_rectangle(impl_->cr, x, y, std::max(width, 0.0), std::max(height, 0.0));
  cairo_clip(impl_->cr);
}

void Graphics::ClipRoundRect(double x, double y, double width, double height, double radius) {
  cairo_new_path(impl_->cr);
  RoundRectPath(impl_->cr, x, y, std::max(width, 0.0), std::max(height, 0.0), radius);
  cairo_clip(impl_->cr);
}

void Graphics::Clear(Color color) {
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  // Replaces what is there instead of blending over it, so a translucent colour leaves the surface
  // translucent. The clip still holds.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  impl_->Source(color);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Graphics::FillRect(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  cairo_new_path(impl_->cr);
  cairo_rectangle(impl_->cr, x, y, width, height);
  impl_->Fill();
}

void Graphics::StrokeRect(double x, double y, double width, double height) {
  // Unlike the fills, a size of 0 is let through: a rectangle flat in one direction is stroked as
  // a line.
  if (width < 0 || height < 0) return;
  cairo_new_path(impl_->cr);
  cairo_rectangle(impl_->cr, x, y, width, height);
  impl_->Stroke();
}

void Graphics::FillRoundRect(double x, double y, double width, double height, double radius) {
  if (width <= 0 || height <= 0) return;
  cairo_new_path(impl_->cr);
  RoundRectPath(impl_->cr, x, y, width, height, radius);
  impl_->Fill();
}

void Graphics::StrokeRoundRect(double x, double y, double width, double height, double radius) {
  if (width < 0 || height < 0) return;
  cairo_new_path(impl_->cr);
  RoundRectPath(impl_->cr, x, y, width, height, radius);
  impl_->Stroke();
}

// Needs no size check of its own: OvalPath adds nothing for an empty box, and filling an empty
// path paints nothing.
void Graphics::FillOval(double x, double y, double width, double height) {
  cairo_new_path(impl_->cr);
  OvalPath(impl_->cr, x, y, width, height);
  impl_->Fill();
}

void Graphics::StrokeOval(double x, double y, double width, double height) {
  cairo_new_path(impl_->cr);
  OvalPath(impl_->cr, x, y, width, height);
  impl_->Stroke();
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  cairo_new_path(impl_->cr);
  cairo_move_to(impl_->cr, x1, y1);
  cairo_line_to(impl_->cr, x2, y2);
  impl_->Stroke();
}

void Graphics::FillPath(const Path& path) {
  impl_->AddPath(path);
  impl_->Fill();
}

void Graphics::StrokePath(const Path& path) {
  impl_->AddPath(path);
  impl_->Stroke();
}

// The hooks get the whole text even when max_width cuts what is painted; an empty text reaches
// neither of them.
void Graphics::DrawText(std::string_view text, double x, double baseline, double max_width) {
  if (text.empty()) return;
  if (DrawTextHook()) DrawTextHook()(text);
  Layout layout(text, impl_->state.font, max_width);
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  // Pango draws from the layout's top left corner, so its ascent is taken off: baseline 20 with an
  // ascent of 12.5 puts the top at 7.5.
  cairo_move_to(cr, x,
                baseline - static_cast<double>(pango_layout_get_baseline(layout.layout)) / PANGO_SCALE);
  impl_->Source(impl_->state.color);
  // Must come after the move, as DeviceInkBox reads the current point.
  if (TextBoxHook()) TextBoxHook()(text, DeviceInkBox(cr, layout.layout), impl_->state.color);
  pango_cairo_show_layout(cr, layout.layout);
  cairo_new_path(cr);
}

double Graphics::TextWidth(std::string_view text) const { return MeasureText(text, impl_->state.font).width; }
// Pango gives even an empty text one line of the font's height, so the ascent does not depend on
// any letters.
double Graphics::TextAscent() const { return MeasureText("", impl_->state.font).ascent; }

void Graphics::DrawPicture(const Picture& picture, double x, double y) {
  DrawPicture(picture, x, y, picture.Width(), picture.Height());
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double width, double height) {
  cairo_surface_t* surface = PictureAccess::SurfaceOf(picture);
  if (!surface || width <= 0 || height <= 0) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  // The clip bounds the painting: cairo_paint covers everything inside the clip, and the padded
  // edges would otherwise run on past the picture.
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // Maps the picture's size to the wanted one: a picture 200 wide drawn 50 wide is scaled by 0.25.
  cairo_scale(cr, width / picture.Width(), height / picture.Height());
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Edge pixels keep their colour when scaled up instead of fading out.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr, impl_->state.alpha);
  cairo_restore(cr);
}

// Draws the source rectangle sx, sy, sw, sh stretched to the target rectangle.
void Graphics::DrawPicturePart(const Picture& picture, double sx, double sy, double sw, double sh, double x,
                               double y, double width, double height) {
  cairo_surface_t* surface = PictureAccess::SurfaceOf(picture);
  if (!surface || width <= 0 || height <= 0) return;
  // Only the part of the source that lies within the picture.
  const double left = std::max(sx, 0.0), top = std::max(sy, 0.0);
  const double right = std::min(sx + sw, static_cast<double>(picture.Width()));
  const double bottom = std::min(sy + sh, static_cast<double>(picture.Height()));
  // Also catches an sw or sh of 0 or less, so the divisions by them further down get positive
  // numbers.
  if (right <= left || bottom <= top) return;
  // A view of that part alone, so that the filter pads with its own edge
  // instead of reaching into the neighbouring pixels.
  cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, left, top, right - left, bottom - top);
  if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface, not null, and that too has to be released.
    cairo_surface_destroy(part);
    return;
  }
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / sw, height / sh);
  // The scale goes by the requested sw and sh, and the offset puts back what was cut off at the
  // left and top. With sx = -10, sw = 40 and width = 80 the scale is 2, left is 0, and the
  // picture's edge lands at 10 * 2 = 20 right of x.
  cairo_set_source_surface(cr, part, left - sx, top - sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr, impl_->state.alpha);
  cairo_restore(cr);
  cairo_surface_destroy(part);
}

namespace testing {
// The hook stays for later paints until replaced; an empty function removes it, as DrawText tests
// for one before calling.
void SetDrawTextHook(std::function<void(std::string_view text)> hook) { DrawTextHook() = std::move(hook); }
void SetTextBoxHook(std::function<void(std::string_view text, const Rect& box, Color color)> hook) {
  TextBoxHook() = std::move(hook);
}
}  // namespace testing

}  // namespace platform
