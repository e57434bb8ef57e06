#pragma once
// The save-password card at the window's right edge: its measures, its
// painting and which button a point hits. Plain functions without state; the
// window holds the card's mode, texts and hover, and passes them in.
//
// The mode is "new" (save a login), "update" (replace a saved password) or
// "done" (a short confirmation without buttons), in any letter case; any other
// text is "new". Coordinates are in the card's own points, y downward; the
// window's canvas is 32 wider and 28 taller, with the card at (16, 4) in it.

#include <string>

namespace platform {
class Graphics;
}

namespace SavePopover {

// What HitAt finds.
enum Hit : int { kNothing = -1, kNotNow = 0, kSave = 1, kNever = 2 };

// The card's width.
int CardWidth();
// The card's height for its mode: short for "done", else full.
int CardHeight(const std::string& mode);

// The button under (x, y), card-relative: kNotNow, kSave (save or update),
// kNever (the "never for this site" link) or kNothing; always kNothing when done.
int HitAt(double x, double y, const std::string& mode);

// Paints the card in the rectangle (x, y, w, h) of the canvas. user may be empty; the password is never shown, only
// a fixed mask. hover: the hovered button as HitAt numbers it, -1 for none.
void Draw(platform::Graphics& g, double x, double y, double w, double h, const std::string& mode,
          const std::string& host, const std::string& user, int hover);

// The text cut with "…" to fit max_width in the current font (FillPopover::Fit).
std::string Fit(const platform::Graphics& g, const std::string& text, double max_width);

// Draws text in the current font and colour, centred between left and
// left + width, on the baseline.
void Centered(platform::Graphics& g, const std::string& text, double left, double width, double baseline);

}  // namespace SavePopover
