#include "translations/table_data.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

#include "translations/embedded_data.h"

namespace translations {
namespace {

constexpr std::string_view kDomainToken = "{domain}";

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    if (end > 0) lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

[[noreturn]] void Malformed(std::string_view file, std::string_view line) {
  throw std::logic_error("translations: malformed line in " + std::string(file) + ": " + std::string(line));
}

int Number(std::string_view file, std::string_view line, std::string_view field) {
  int n = 0;
  auto [end, err] = std::from_chars(field.data(), field.data() + field.size(), n);
  if (err != std::errc() || end != field.data() + field.size()) Malformed(file, line);
  return n;
}

std::string WithDomain(std::string_view text) {
  std::string out(text);
  size_t at = out.find(kDomainToken);
  if (at != std::string::npos) out.replace(at, kDomainToken.size(), kBreachDomain);
  return out;
}

std::vector<Row> Load(const std::string& lang) {
  std::vector<Row> rows;
  rows.reserve(kRowCount);
  for (std::string_view line : SplitLines(EmbeddedFile("keys.tsv"))) {
    auto f = SplitTabs(line);
    if (f.size() != 3) Malformed("keys.tsv", line);
    Row row;
    row.number = Number("keys.tsv", line, f[0]);
    row.fill = Number("keys.tsv", line, f[1]);
    row.key = WithDomain(f[2]);
    if (row.number != static_cast<int>(rows.size()) + 1) Malformed("keys.tsv", line);
    rows.push_back(std::move(row));
  }
  auto row_at = [&](std::string_view file, std::string_view line, std::string_view field) -> Row& {
    int n = Number(file, line, field);
    if (n < 1 || n > static_cast<int>(rows.size())) Malformed(file, line);
    return rows[n - 1];
  };
  // A few rows store their key differently in some tables (an outer blank kept or not).
  for (std::string_view line : SplitLines(EmbeddedFile("key-variants.tsv"))) {
    auto f = SplitTabs(line);
    if (f.size() != 3) Malformed("key-variants.tsv", line);
    if (f[0] == lang) row_at("key-variants.tsv", line, f[1]).key = WithDomain(f[2]);
  }
  const std::string file = "values-" + lang + ".tsv";
  for (std::string_view line : SplitLines(EmbeddedFile(file))) {
    auto f = SplitTabs(line);
    if (f.size() != 3 || (f[1] != "given" && f[1] != "written") || f[2].empty()) Malformed(file, line);
    Row& row = row_at(file, line, f[0]);
    if (!row.value.empty()) Malformed(file, line);
    row.value = WithDomain(f[2]);
    row.given = f[1] == "given";
  }
  return rows;
}

}  // namespace

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> langs = {"en", "nl", "de", "es", "it", "pl"};
  return langs;
}

const std::vector<Row>& Rows(std::string_view lang) {
  static std::map<std::string, std::vector<Row>, std::less<>> cache;
  if (auto it = cache.find(lang); it != cache.end()) return it->second;
  const auto& langs = Languages();
  if (std::find(langs.begin(), langs.end(), lang) == langs.end())
    throw std::invalid_argument("translations: no table for language " + std::string(lang));
  return cache.emplace(std::string(lang), Load(std::string(lang))).first->second;
}

const Table& PlatformWordings(std::string_view lang) {
  static const std::map<std::string, Table, std::less<>> all = [] {
    std::map<std::string, Table, std::less<>> by_lang;
    for (std::string_view line : SplitLines(EmbeddedFile("platform.tsv"))) {
      auto f = SplitTabs(line);
      if (f.size() != 3 || f[1].empty() || f[2].empty()) Malformed("platform.tsv", line);
      by_lang[std::string(f[0])].insert_or_assign(WithDomain(f[1]), WithDomain(f[2]));
    }
    return by_lang;
  }();
  static const Table none;
  auto it = all.find(lang);
  return it == all.end() ? none : it->second;
}

void Fill(Table& table, std::string_view lang, int step) {
  for (const Row& row : Rows(lang))
    if (row.fill == step && !row.value.empty()) table.insert_or_assign(row.key, row.value);
}

Table Build(std::string_view lang) {
  Table table;
  table.reserve(kRowCount);
  for (int step = 1; step <= kFillSteps; ++step) Fill(table, lang, step);
  return table;
}

}  // namespace translations
