#pragma once
// Where the autofill card goes: below the focused login field, or above it
// when there is no room, with as many account rows as fit (1 to 6), kept
// inside the window. Pure arithmetic on window points.

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace CardPlace {

// The focus record the login script keeps: kind, the field's box in the
// page's viewport, and the focus counter (kept as text: it only enters keys).
struct FocusRecord {
  std::string kind;
  int x = 0, y = 0, width = 0, height = 0;
  std::string counter;
};
// Six fields joined by ","; nothing for fewer. Numbers are truncated; one that
// is not a number reads as 0.
std::optional<FocusRecord> ParseRecord(const std::string& text);

struct Input {
  int view_left = 0;    // the page's origin in the window
  int origin_top = 0;
  int content_top = 0;  // nothing of the card goes above this
  int window_width = 0, window_height = 0;
  int field_x = 0, field_y = 0, field_height = 0;  // from the focus record
  int total = 1;                                   // accounts listed
  bool expanded = false;
  int top = 0;  // the first account shown (the scroll position)
};

struct Placement {
  bool below = true;
  int rows = 1;
  int top = 0;                // clamped
  platform::Rect card;        // the background canvas
  platform::Rect panel;       // the content canvas around it, with room for the shadow
};

Placement Place(const Input& in);

}  // namespace CardPlace
