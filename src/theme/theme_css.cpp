#include "theme/theme_css.h"

#include <array>

#include "core/text.h"
#include "platform/resources.h"

namespace ThemeCSS {
namespace {

// In the order they are tested; each names resources/theme/dark/<word>.css.
constexpr std::array<std::string_view, 12> kWords = {"newtab",    "history",     "notes",    "bookmark",
                                                     "tabsearch", "taboverview", "sitedata", "prefs",
                                                     "feedback",  "qr",          "password", "passwordform"};

std::string_view Match(std::string_view word) {
  for (std::string_view w : kWords)
    if (Text::EqualsNoCase(word, w)) return w;
  return {};
}

}  // namespace

std::string ForPage(std::string_view word) {
  std::string_view w = Match(word);
  if (w.empty()) return "";
  return platform::Resource("theme/dark/" + std::string(w) + ".css");
}

bool IsPageWord(std::string_view word) { return !Match(word).empty(); }

}  // namespace ThemeCSS
