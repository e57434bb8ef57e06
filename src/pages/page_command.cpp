/*
 * Splits a command address into a name and a map of pairs, then answers lookups on them. Decode
 * stores keys in lower case and each lookup lowers its own key, so letter case never matters.
 */
#include "pages/page_command.h"

#include "core/numbers.h"
#include "core/text.h"
#include "tab/page_signals.h"

namespace PageCommand {

bool Command::Is(std::string_view command) const { return Text::EqualsNoCase(name, command); }

bool Command::Has(std::string_view key) const { return pairs.count(Text::LowerAscii(key)) > 0; }

std::string Command::Text(std::string_view key) const {
  const auto it = pairs.find(Text::LowerAscii(key));
  return it == pairs.end() ? std::string() : it->second;
}

int Command::Number(std::string_view key, int fallback) const {
  return Has(key) ? Numbers::WholePart(Numbers::Val(Text(key))) : fallback;
}

double Command::Real(std::string_view key, double fallback) const {
  return Has(key) ? Numbers::Val(Text(key)) : fallback;
}

std::optional<Command> Decode(std::string_view url) {
  // The length is checked before anything is copied or split.
  if (!PageSignals::IsCommand(url) || url.size() > kMaxLength) return std::nullopt;
  const std::string_view rest = url.substr(PageSignals::kCommandHost.size());
  Command command;
  const std::size_t mark = rest.find('?');
  // Without a "?", mark is npos and the name takes all the rest.
  command.name = std::string(rest.substr(0, mark));
  if (mark == std::string_view::npos) return command;
  const std::vector<std::string> pieces = Text::Split(rest.substr(mark + 1), '&');
  // Counts pieces before the empty ones are skipped, so stray "&" signs use up the limit too.
  if (pieces.size() > kMaxPairs) return std::nullopt;
  for (const std::string& piece : pieces) {
    const std::size_t eq = piece.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    // Decoded only after the splitting, so an encoded "&" stays in its value: "Q=a=b%26c" stores
    // "a=b&c" under "q".
    command.pairs[Text::LowerAscii(std::string_view(piece).substr(0, eq))] =
        Text::ValidUTF8(PageSignals::DecodeComponent(std::string_view(piece).substr(eq + 1)));
  }
  return command;
}

}  // namespace PageCommand
