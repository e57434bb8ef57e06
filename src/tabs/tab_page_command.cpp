/*
 * Splits a page's command address into name and query, then reads numbers out of that query by
 * key.
 */
#include "tabs/tab_page_command.h"

#include "core/numbers.h"
#include "core/text.h"

namespace TabPageCommand {

namespace {
constexpr std::size_t kHostLength = 19;  // "http://vovazur.ido/"
}

Command Parse(std::string_view url) {
  std::string_view rest = url.size() > kHostLength ? url.substr(kHostLength) : std::string_view();
  const std::size_t mark = rest.find('?');
  if (mark == std::string_view::npos) return {std::string(rest), ""};
  return {std::string(rest.substr(0, mark)), std::string(rest.substr(mark + 1))};
}

// The loop runs to the end, so "i=3&i=5" gives 5 for "i".
std::optional<int> Number(std::string_view query, std::string_view key) {
  std::optional<int> found;
  for (const std::string& piece : Text::Split(query, '&')) {
    const std::size_t eq = piece.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (Text::EqualsNoCase(std::string_view(piece).substr(0, eq), key))
      found = Numbers::WholePart(Numbers::Val(std::string_view(piece).substr(eq + 1)));
  }
  return found;
}

}  // namespace TabPageCommand
