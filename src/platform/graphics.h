#pragma once
// The drawing context of one paint: a canvas's Paint handler or Picture::Paint.
// It holds a current state (colour, pen width, font, opacity, clip and origin)
// that the drawing calls use; Save and Restore bracket changes to it.
// Coordinates are logical pixels, origin top left, y downward. Shapes are
// anti-aliased; a stroke is centred on the outline.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"

namespace platform {

class Picture;

struct Font {
  std::string family;  // empty: the desktop's interface font
  double size = 13;    // in logical pixels (the design's points)
  bool bold = false;
  bool italic = false;
  bool operator==(const Font&) const = default;
};

// The family of the desktop's interface font ("Cantarell", "DejaVu Sans" ...).
std::string SystemFontFamily();

// How strokes end and how their pieces join: square cut ends with pointed
// corners (the default), or rounded ends and corners as a pen tip leaves them.
enum class LineEnds { Butt, Round };

struct TextExtent {
  double width = 0;
  double height = 0;  // the line's height (taller for several lines)
  double ascent = 0;  // from the top of the first line to its baseline
};

// Measures text in a font as every Graphics draws it, without a paint.
TextExtent MeasureText(std::string_view text, const Font& font);

// An outline made of straight and curved pieces, for FillPath and StrokePath.
class Path {
 public:
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // A circular arc around (cx, cy), clockwise on screen from angle start to
  // end (radians, 0 pointing right); it joins the current point by a line.
  void Arc(double cx, double cy, double radius, double start, double end);
  void Close();
  bool IsEmpty() const { return ops_.empty(); }

 private:
  enum class Op { Move, Line, Curve, Arc, Close };
  struct Piece {
    Op op;
    double v[6];
  };
  std::vector<Piece> ops_;
  friend class Graphics;
};

class Graphics {
 public:
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Size of the surface being painted (the canvas or the picture).
  double Width() const;
  double Height() const;

  // ---- state ----
  void SetColor(Color color);
  Color GetColor() const;
  void SetPenWidth(double width);  // 1 at the start
  double PenWidth() const;
  void SetLineEnds(LineEnds ends);  // Butt at the start
  LineEnds GetLineEnds() const;
  void SetFont(const Font& font);
  const Font& GetFont() const;
  void SetFontSize(double size);
  void SetBold(bool bold);
  // Multiplies the opacity of everything drawn afterwards (0 to 1, 1 at the start).
  void SetAlpha(double alpha);
  double Alpha() const;

  // Saves the whole state (also clip and origin); Restore brings back the
  // last saved one. An unmatched Restore does nothing.
  void Save();
  void Restore();
  void Translate(double dx, double dy);
  // Multiplies every later coordinate and size by factor, as a screen of
  // that density does.
  void Scale(double factor);
  // Narrows drawing to the rectangle (intersected with the present clip).
  void ClipRect(double x, double y, double width, double height);
  void ClipRoundRect(double x, double y, double width, double height, double radius);

  // ---- shapes, in the current colour ----
  // Fills the whole surface, clip permitting, replacing what is there
  // (transparent colours make it transparent).
  void Clear(Color color);
  void FillRect(double x, double y, double width, double height);
  void StrokeRect(double x, double y, double width, double height);
  // radius is the corner's radius (half the arc's diameter); it shrinks to
  // fit half the shorter side.
  void FillRoundRect(double x, double y, double width, double height, double radius);
  void StrokeRoundRect(double x, double y, double width, double height, double radius);
  // The oval inscribed in the rectangle.
  void FillOval(double x, double y, double width, double height);
  void StrokeOval(double x, double y, double width, double height);
  void DrawLine(double x1, double y1, double x2, double y2);
  void FillPath(const Path& path);
  void StrokePath(const Path& path);

  // ---- text, in the current colour and font ----
  // Draws text with its first baseline at y. With max_width above 0 it stays
  // on one line and ends in an ellipsis ("…") when wider than that.
  void DrawText(std::string_view text, double x, double baseline, double max_width = 0);
  double TextWidth(std::string_view text) const;
  // Ascent of one line in the current font.
  double TextAscent() const;

  // ---- pictures ----
  // At its own size, or scaled into the rectangle, at the current opacity.
  void DrawPicture(const Picture& picture, double x, double y);
  void DrawPicture(const Picture& picture, double x, double y, double width, double height);
  // The part (sx, sy, sw, sh) of the picture scaled into the rectangle; pixels
  // outside that part never bleed in, however the copy is filtered.
  void DrawPicturePart(const Picture& picture, double sx, double sy, double sw, double sh, double x, double y,
                       double width, double height);

 private:
  struct Impl;
  explicit Graphics(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  friend struct GraphicsAccess;
};

namespace testing {
// While set, every text drawn on any surface is handed to the hook first
// (main loop only), so that a test can read what a painted window says.
void SetDrawTextHook(std::function<void(std::string_view text)> hook);
// While set, every text drawn is handed to the hook with the box its ink may
// cover, in pixels of the surface drawn on, and its colour (main loop only), so
// that a test can read a picture's colours where its texts are.
void SetTextBoxHook(std::function<void(std::string_view text, const Rect& box, Color color)> hook);
}  // namespace testing

}  // namespace platform
