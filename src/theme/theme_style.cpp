#include "theme/theme_style.h"

#include <algorithm>
#include <exception>

#include "core/loc.h"
#include "platform/resources.h"
#include "theme/theme_css.h"
#include "theme/theme_palette.h"

namespace Theme {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// First place of a lower-case ASCII tag, in any letter case.
std::size_t FindTag(const std::string& text, std::string_view tag) {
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
  if (dark.empty()) return out;
  std::size_t style_end = FindTag(out, "</style>");
  if (style_end == std::string::npos) return out;
  out.insert(style_end, dark + "\n" + platform::Resource("theme/transition.css") + "\n");
  return out;
}

void Adapt(platform::Window& window) {
  try {
    platform::RecolourTextControls(window, AdaptedColours);
  } catch (const std::exception&) {
    // The controls not reached keep their designed colours.
  }
}

platform::TextControlColours AdaptedColours(platform::TextControl kind, platform::Color text) {
  switch (kind) {
    case platform::TextControl::Label:
      return {std::nullopt, LabelColor(text)};
    case platform::TextControl::Field:
      return {P(Color::Hex(0xFFFFFF), Color::Hex(0x3A3B42)), Ink()};
    case platform::TextControl::Area:
      return {P(Color::Hex(0xFFFFFF), Color::Hex(0x2C2D33)), Ink()};
  }
  return {std::nullopt, text};
}

}  // namespace Theme
