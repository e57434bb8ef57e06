#pragma once
// The guided tour's content: 33 steps, each a row "key|title|text" (the
// features this build lacks are left out). The key names what the step points
// at on the main window and is never translated.

#include <string>
#include <vector>

namespace Tour {

// The rows in tour order, title and text in the language of the run; a new list at each call.
std::vector<std::string> Steps();

// The card's left edge on the screen: kept 12 px inside the window's right
// edge, then 12 px inside its left edge (which wins in a narrow window).
int ClampCardX(int x, int window_left, int window_width, int card_width);

}  // namespace Tour
