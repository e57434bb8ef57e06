/*
 * Builds the final HTML of an internal page by inserting text into it: translation first, then the
 * guard, then the dark rules. Each tag is looked up in the text as it stands at that step, so no
 * earlier insertion can shift an offset still in use.
 */
#include "window/theme_style.h"

#include <algorithm>

#include "core/loc.h"
#include "platform/resources.h"
#include "window/theme_css.h"

namespace Theme {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// First place of a lower-case ASCII tag, in any letter case.
std::size_t FindTag(const std::string& text, std::string_view tag) {
  // Only the text's side is lowered, so a tag passed with a capital letter would never match.
  auto it = std::search(text.begin(), text.end(), tag.begin(), tag.end(),
                        [](char a, char b) { return AsciiLower(a) == b; });
  return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

std::string Style(const std::string& html, const std::string& page) {
  std::string out = Loc::Page(html);  // what follows is added after, never translated
  if (ThemeCSS::IsPageWord(page)) {
    std::string guard = platform::Resource("theme/context-menu-guard.html");
    std::size_t body_end = FindTag(out, "</body>");
    out.insert(body_end == std::string::npos ? out.size() : body_end, guard);
  }
  std::string dark = ThemeCSS::ForPage(page);
  // A page without dark rules still leaves with its translation and its guard.
  if (dark.empty()) return out;
  std::size_t style_end = FindTag(out, "</style>");
  if (style_end == std::string::npos) return out;
  out.insert(style_end, dark + "\n" + platform::Resource("theme/transition.css") + "\n");
  return out;
}

}  // namespace Theme
