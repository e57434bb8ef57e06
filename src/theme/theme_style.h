#pragma once
// Theming of what is not painted by hand: internal pages and the text
// controls of secondary windows.

#include <string>

#include "platform/appearance.h"
#include "platform/color.h"

namespace platform {
class Window;
}

namespace Theme {

// Finishes an internal page before it is written: translates it (Loc::Page),
// then, for one of the twelve page words (window/theme_css.h), puts the guard
// that keeps the native context menu to editing and copying before the first
// "</body>" (at the end when there is none); then puts the page's dark rules
// and a 0.25 s colour transition at the end of its first style block (nothing
// when the page has no "</style>"). The dark rules go in whatever the look:
// they take effect only in the dark look.
std::string Style(const std::string& html, const std::string& page);

// The rules that give a colour fade to the elements a page's style sheets give a colour of their own,
// each under the conditions (@media, @supports) of the rule that sets it; empty when there is none.
// Every other element takes its colour from its parent frame by frame: with a fade of its own it would
// start it over at each frame of its parent's and lag far behind.
std::string OwnColourFades(const std::string& html);

// Once, as a secondary window opens: its labels, text fields and text areas
// take the colours of the look of that moment (mid-fade, the blend of that
// frame); they do not follow later changes. A failure on any control ends the
// pass quietly and the window opens all the same.
void Adapt(platform::Window& window);

// The colours Adapt gives one control, from its present text colour.
platform::TextControlColours AdaptedColours(platform::TextControl kind, platform::Color text);

}  // namespace Theme
