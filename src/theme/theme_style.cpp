#include "theme/theme_style.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/text.h"
#include "platform/resources.h"
#include "theme/theme_css.h"
#include "theme/theme_palette.h"

namespace Theme {
namespace {

// The fade of an element that sets its own colour (theme/transition.css gives it to body).
constexpr std::string_view kColourFade = "transition:background-color .25s ease,color .25s ease,border-color .25s ease";

using Text::FindAsciiNoCase;
using Text::LowerAscii;
using Text::Trimmed;

// Whether a rule's declarations give the element a colour of its own (not one taken from its parent).
bool SetsOwnColour(std::string_view declarations) {
  std::size_t start = 0;
  while (start <= declarations.size()) {
    std::size_t end = declarations.find(';', start);
    if (end == std::string_view::npos) end = declarations.size();
    const std::string_view declaration = declarations.substr(start, end - start);
    const std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos && LowerAscii(Trimmed(declaration.substr(0, colon))) == "color") {
      std::string value = LowerAscii(Trimmed(declaration.substr(colon + 1)));
      if (const std::size_t bang = value.find('!'); bang != std::string::npos)
        value = std::string(Trimmed(value.substr(0, bang)));
      if (value != "inherit" && value != "currentcolor" && value != "unset" && value != "revert") return true;
    }
    start = end + 1;
  }
  return false;
}

// The selectors of a selector list, split at the commas outside brackets.
std::vector<std::string> Selectors(std::string_view list) {
  std::vector<std::string> out;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    const char c = i < list.size() ? list[i] : ',';
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c == ',' && depth <= 0) {
      const std::string_view one = Trimmed(list.substr(start, i - start));
      if (!one.empty()) out.emplace_back(one);
      start = i + 1;
    }
  }
  return out;
}

// The end of the block opened at `open` (its closing brace, or the end of the text).
std::size_t BlockEnd(std::string_view css, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < css.size(); ++i) {
    if (css[i] == '{') ++depth;
    if (css[i] == '}' && --depth == 0) return i;
  }
  return css.size();
}

// Group rules of the page (their conditions, such as "@media (prefers-color-scheme:dark)", outermost
// first; none at the top level), each with the selectors of its rules that set a colour of their own.
using ColourRules = std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>;

void CollectColourRules(std::string_view css, std::vector<std::string>& conditions, ColourRules& found) {
  std::size_t at = 0;
  while (at < css.size()) {
    const std::size_t open = css.find_first_of("{;", at);
    if (open == std::string_view::npos) return;
    const std::string_view prelude = Trimmed(css.substr(at, open - at));
    if (css[open] == ';') {  // a statement such as @import
      at = open + 1;
      continue;
    }
    const std::size_t close = BlockEnd(css, open);
    const std::string_view inside = css.substr(open + 1, close - open - 1);
    at = close + 1;
    if (!prelude.empty() && prelude.front() == '@') {
      const std::string kind = LowerAscii(prelude.substr(0, prelude.find_first_of(" (\t\n")));
      if (kind != "@media" && kind != "@supports") continue;  // keyframes, fonts: no element's colour
      conditions.emplace_back(prelude);
      CollectColourRules(inside, conditions, found);
      conditions.pop_back();
      continue;
    }
    if (!SetsOwnColour(inside)) continue;
    for (std::string& selector : Selectors(prelude)) {
      // The page's root and body have their fade already; a pseudo-element never had one.
      const std::string lower = LowerAscii(selector);
      if (lower == "html" || lower == "body" || lower == ":root" || lower.find(":before") != std::string::npos ||
          lower.find(":after") != std::string::npos || lower.find("::") != std::string::npos)
        continue;
      auto group = std::find_if(found.begin(), found.end(), [&](const auto& g) { return g.first == conditions; });
      if (group == found.end()) group = found.insert(found.end(), {conditions, {}});
      if (std::find(group->second.begin(), group->second.end(), selector) == group->second.end())
        group->second.push_back(std::move(selector));
    }
  }
}

// The text of every style element of a page, comments left out.
std::string StyleSheets(const std::string& html) {
  std::string sheets;
  std::size_t at = 0;
  while (true) {
    const std::size_t tag = FindAsciiNoCase(html, "<style", at);
    if (tag == std::string::npos) break;
    const std::size_t start = html.find('>', tag);
    if (start == std::string::npos) break;
    const std::size_t end = FindAsciiNoCase(html, "</style>", start);
    const std::size_t stop = end == std::string::npos ? html.size() : end;
    sheets.append(html, start + 1, stop - start - 1).push_back('\n');
    at = stop;
  }
  std::string bare;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets.compare(i, 2, "/*") == 0) {
      const std::size_t close = sheets.find("*/", i + 2);
      if (close == std::string::npos) break;
      i = close + 1;
      continue;
    }
    bare.push_back(sheets[i]);
  }
  return bare;
}

}  // namespace

std::string OwnColourFades(const std::string& html) {
  std::vector<std::string> conditions;
  ColourRules found;
  CollectColourRules(StyleSheets(html), conditions, found);
  // A selector met outside any condition needs no conditional copy.
  std::vector<std::string> always;
  for (const auto& [where, selectors] : found)
    if (where.empty()) always = selectors;
  std::string out;
  for (const auto& [where, selectors] : found) {
    std::string list;
    for (const std::string& selector : selectors) {
      if (!where.empty() && std::find(always.begin(), always.end(), selector) != always.end()) continue;
      list += (list.empty() ? "" : ",") + selector;
    }
    if (list.empty()) continue;
    std::string rule = "body :where(" + list + "){" + std::string(kColourFade) + "}";
    for (auto c = where.rbegin(); c != where.rend(); ++c) rule = *c + "{" + rule + "}";
    out += rule + "\n";
  }
  return out;
}

std::string Style(const std::string& html, const std::string& page) {
  std::string out = Loc::Page(html);  // what follows is added after, never translated
  if (ThemeCSS::IsPageWord(page)) {
    std::string guard = platform::Resource("theme/context-menu-guard.html");
    std::size_t body_end = FindAsciiNoCase(out, "</body>");
    out.insert(body_end == std::string::npos ? out.size() : body_end, guard);
  }
  std::string dark = ThemeCSS::ForPage(page);
  if (dark.empty()) return out;
  std::size_t style_end = FindAsciiNoCase(out, "</style>");
  if (style_end == std::string::npos) return out;
  // The page's own colours are read with its dark rules in place.
  std::string styled = out;
  styled.insert(style_end, dark + "\n");
  out.insert(style_end, dark + "\n" + platform::Resource("theme/transition.css") + "\n" + OwnColourFades(styled));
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
