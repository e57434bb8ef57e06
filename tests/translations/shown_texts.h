#pragma once
// What is French in a text shown in English: a piece of a key whose English
// differs, or the French way of setting punctuation.

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "translations/table_data.h"

namespace shown_texts {

inline std::string Trimmed(std::string text) {
  const std::size_t a = text.find_first_not_of(" \u00a0");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The French pieces of every key whose English differs: each placeholder splits a key.
inline std::vector<std::string> FrenchPieces() {
  std::vector<std::string> pieces;
  const std::string mark = "\xC2\xA6";
  auto add = [&](std::string key, const std::string& english) {
    if (key.starts_with(mark)) key = key.substr(mark.size());
    if (Trimmed(key) == Trimmed(english)) return;
    static const std::regex placeholder(R"(\{[0-9]\})");
    for (auto it = std::sregex_token_iterator(key.begin(), key.end(), placeholder, -1);
         it != std::sregex_token_iterator(); ++it) {
      const std::string piece = Trimmed(it->str());
      if (piece.size() >= 5) pieces.push_back(piece);
    }
  };
  for (const translations::Row& row : translations::Rows("en")) add(row.key, row.value);
  for (const auto& [key, wording] : translations::PlatformWordings("en")) add(key, wording);
  // A piece that English shows too ("Dorv Web", "minutes") tells nothing.
  std::string english;
  for (const translations::Row& row : translations::Rows("en")) english += row.value + "\n";
  for (const auto& [key, wording] : translations::PlatformWordings("en")) english += wording + "\n";
  std::erase_if(pieces, [&](const std::string& piece) { return english.find(piece) != std::string::npos; });
  return pieces;
}

inline bool WordAt(const std::string& text, std::size_t at, std::size_t size) {
  auto letter = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
  const bool before = at == 0 || !letter(static_cast<unsigned char>(text[at - 1]));
  const bool after = at + size >= text.size() || !letter(static_cast<unsigned char>(text[at + size]));
  return before && after;
}

// What is French in one shown text: a key the tables hold, or the French way of
// setting punctuation, which English never uses.
inline std::string FrenchIn(const std::string& text, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces)
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
      if (WordAt(text, at, piece.size())) return piece;
  static const std::regex typography(R"([^ ] [:;?!](?: |$)|« | »|[0-9] %)");
  std::smatch found;
  if (std::regex_search(text, found, typography)) return found.str();
  return "";
}

}  // namespace shown_texts
