#pragma once
// Small text helpers for the translation tables' tests.

#include <cctype>
#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tabletext {

inline bool StartsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

inline bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Occurrences of part, not overlapping.
inline std::size_t Count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}

inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// ASCII letters lower-cased; every other byte stays.
inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The TAB-separated fields of each line of one data file under src/translations/data.
inline std::vector<std::vector<std::string>> DataFields(const std::string& name) {
  std::ifstream in(std::string(DORV_SOURCE_DIR) + "/translations/data/" + name);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; at = tab + 1, tab = line.find('\t', at))
      fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    lines.push_back(std::move(fields));
  }
  return lines;
}

// A row of a language's table as its data files hold it.
struct DataRow {
  std::string key, value;
};

// The language's rows read from the data files themselves, apart from the tables' parser: the
// counts the tests expect come from the data, so that a new text touches the data files only.
inline std::vector<DataRow> DataRows(const std::string& lang) {
  std::vector<DataRow> rows;
  for (const auto& fields : DataFields("keys.tsv")) rows.push_back({fields.at(2), ""});
  for (const auto& fields : DataFields("key-variants.tsv"))
    if (fields.at(0) == lang) rows.at(std::stoul(fields.at(1)) - 1).key = fields.at(2);
  const auto values = DataFields("values-" + lang + ".tsv");
  for (std::size_t i = 0; i < values.size() && i < rows.size(); ++i) rows[i].value = values[i].at(2);
  return rows;
}

// How many of the language's rows in the data files pass the test on (key, value).
template <typename Test>
int CountInData(const std::string& lang, Test test) {
  int n = 0;
  for (const DataRow& row : DataRows(lang)) n += test(row.key, row.value) ? 1 : 0;
  return n;
}

}  // namespace tabletext
