#pragma once
// Theming of what is not painted by hand: internal pages and the text
// controls of secondary windows.

#include <string>

namespace Theme {

// Finishes an internal page before it is written: translates it (Loc::Page),
// then, for one of the twelve page words (window/theme_css.h), puts the guard
// that keeps the native context menu to editing and copying before the first
// "</body>" (at the end when there is none); then puts the page's dark rules
// and a 0.25 s colour transition at the end of its first style block (nothing
// when the page has no "</style>"). The dark rules go in whatever the look:
// they take effect only in the dark look.
std::string Style(const std::string& html, const std::string& page);

}  // namespace Theme
