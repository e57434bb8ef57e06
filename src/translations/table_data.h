#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The six translation tables: for each French source text of the interface (the key), the
// text of one language. The keys, their order and the values come from the data files under
// data/, compiled into the program. Keys compare exactly, letter case included.
namespace translations {

using Table = std::unordered_map<std::string, std::string>;

// The web domain of the breach-check service, named in the key and the values of one row
// (the explanation shown before the check). The password window passes the same text.
inline constexpr std::string_view kBreachDomain = "api.pwnedpasswords.com";

// The rows of keys.tsv, counted when the data files are compiled in.
extern const int kRowCount;
inline constexpr int kFillSteps = 16;

// One row of a table, in table order.
struct Row {
  int number = 0;       // 1 to kRowCount
  int fill = 0;         // the fill step that stores it, 1 to kFillSteps
  std::string key;      // the French text, as this language's table stores it
  std::string value;    // empty while the table has no text for the row yet
  bool given = false;   // the text is fixed by the table's design, not written afterwards
};

// The codes of the languages with a table, in menu order: "en", "nl", "de", "es", "it", "pl".
const std::vector<std::string>& Languages();

// Every row of the language's table (kRowCount rows), parsed once and kept.
// Throws std::invalid_argument for a language without a table.
const std::vector<Row>& Rows(std::string_view lang);

// Stores the rows of one fill step that have a value into the table, in row order; a later
// store under an equal key replaces the value.
void Fill(Table& table, std::string_view lang, int step);

// A new table holding every row of the language that has a value: fill steps 1 to 16 in turn.
Table Build(std::string_view lang);

// The texts worded for this platform (platform.tsv): French key -> the text shown here in
// the language ("fr" or one of Languages()), where the key speaks of another system.
const Table& PlatformWordings(std::string_view lang);

}  // namespace translations
