#pragma once
// Page commands: navigations of the program's pages to the command host,
// "http://vovazur.ido/" + name, then "?" and key=value pairs joined by "&".
// They come from pages and are read as outside input: a command longer than
// kMaxLength or with more than kMaxPairs pairs is not read at all.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace PageCommand {

inline constexpr std::size_t kMaxLength = 64 * 1024;
inline constexpr std::size_t kMaxPairs = 64;

struct Command {
  std::string name;  // up to the first "?", as sent
  // Keys in lower case, values percent-decoded (valid UTF-8); a later pair
  // with the same key replaces the earlier one.
  std::map<std::string, std::string> pairs;

  // The name matches, letter case ignored.
  bool Is(std::string_view command) const;
  bool Has(std::string_view key) const;
  // The value of key; "" when absent.
  std::string Text(std::string_view key) const;
  // The leading number of the value, whole part; fallback when the key is
  // absent, 0 when the value begins with no number.
  int Number(std::string_view key, int fallback) const;
  double Real(std::string_view key, double fallback) const;
};

// The first 19 characters (the command host) dropped; the name is the text
// before the first "?", the pairs follow it. A piece without "=" or with an
// empty key carries nothing; later "=" signs stay in the value. Nothing when
// the address is no page command or is too long.
std::optional<Command> Decode(std::string_view url);

}  // namespace PageCommand
