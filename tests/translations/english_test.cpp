// The English table's own rules: typography, units, British forms, the recurring terms and
// the rows whose English equals the French.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "translations/table_data.h"
#include "translations/table_text.h"

namespace {

using tabletext::EndsWith;
using tabletext::Count;
using tabletext::Lower;

using translations::Row;

const std::vector<Row>& English() { return translations::Rows("en"); }

TEST(EnglishTableTest, OnlyTheSharedWordsAndNamesEqualTheirKey) {
  const std::set<int> same = {8,   12,  13,  17,  55,  163, 199, 323, 511, 530, 668, 673, 683,
                              754, 755, 791, 843, 854, 856, 860, 861, 1027, 1033, 1065, 1078, 1099, 1131, 1132};
  ASSERT_EQ(same.size(), 28u);
  for (const Row& row : English())
    EXPECT_EQ(row.value == row.key, same.count(row.number) == 1) << "row " << row.number << ": " << row.value;
}

TEST(EnglishTableTest, FrenchTypographyGivesWayToEnglish) {
  for (const Row& row : English()) {
    const std::string& v = row.value;
    if (v.empty()) continue;  // the table's completeness has a test of its own
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    const std::string key = std::regex_replace(row.key, std::regex("&hellip;"), "…");
    // No blank before : ; ? ! and no guillemets; “ ” stand where « » stood.
    for (const char* bad : {" :", " ;", " ?", " !", "«", "»", "...", "  :"}) EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    EXPECT_EQ(Count(v, "“"), Count(row.key, "«"));
    EXPECT_EQ(Count(v, "”"), Count(row.key, "»"));
    // A final ellipsis, full stop or colon of the key is final in the English too.
    for (const char* end : {"…", ".", ":"})
      if (EndsWith(row.key, end)) {
        EXPECT_TRUE(EndsWith(v, end)) << end;
      }
    if (EndsWith(row.key, "(")) {
      EXPECT_TRUE(EndsWith(v, "("));
    }
    // The typographic apostrophe; one given text keeps the straight one.
    if (row.number != 1053) {
      EXPECT_EQ(v.find('\''), std::string::npos);
    }
    // Key symbols, the minus sign, "—" and "…" stay as in the key.
    for (const char* sign : {"⌘", "⇧", "↑", "↓", "↵", "−", "—", "…", "✓", "☆", "‹", "·", "×"})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
  }
}

TEST(EnglishTableTest, ByteUnitsAndKeysOfTheKeyboardAreEnglish) {
  const std::vector<std::pair<std::string, std::string>> units = {{" o", " B"}, {"Ko", "KB"}, {"Mo", "MB"}, {"Go", "GB"}};
  translations::Table table = translations::Build("en");
  for (const auto& [fr, en] : units) EXPECT_EQ(table.at(fr), en);
  for (const Row& row : English()) {
    if (row.value.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    if (row.key.find("Maj+") != std::string::npos) {
      EXPECT_NE(row.value.find("Shift+"), std::string::npos);
    }
    if (row.key.find("Entrée") != std::string::npos) {
      EXPECT_NE(row.value.find("Return"), std::string::npos);
    }
    if (row.key.find("Échap") != std::string::npos) {
      EXPECT_NE(row.value.find("Esc"), std::string::npos);
    }
    for (const char* french : {"Maj+", "Entrée", "Échap"}) EXPECT_EQ(row.value.find(french), std::string::npos) << french;
    static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go)\\b");
    EXPECT_FALSE(std::regex_search(row.value, french_unit));
  }
}

TEST(EnglishTableTest, WordsTakeTheirBritishForms) {
  // -ise, -our, -re and -ll- forms; "notarized" keeps its z, as the system's own term.
  static const std::regex american(
      R"(\b(colou?rs?|colored|favorites?|gray|cancel(ed|ing)|center|behaviors?|analyze|license|dialog)\b|)"
      R"([a-z]+(iz(e|es|ed|ing|ation|ations)|yz(e|ed|ing))\b)",
      std::regex::icase);
  const std::set<std::string> allowed = {"size", "sizes", "resize", "notarized", "colour", "colours", "Colour",
                                         "favourite", "favourites", "Favourite", "cancelled"};
  for (const Row& row : English()) {
    const std::string& v = row.value;
    for (auto it = std::sregex_iterator(v.begin(), v.end(), american); it != std::sregex_iterator(); ++it) {
      std::string word = it->str();
      if (word.empty() || allowed.count(word) || allowed.count(Lower(word))) continue;
      ADD_FAILURE() << "row " << row.number << ": \"" << word << "\" in " << v;
    }
  }
}

TEST(EnglishTableTest, RecurringTermsAreRenderedAlike) {
  // French word in the key (lower case) -> what the English holds (lower case).
  const std::vector<std::pair<std::string, std::vector<std::string>>> terms = {
      {"mot de passe", {"password"}},   {"mots de passe", {"password"}}, {"coffre", {"vault"}},
      {"onglet", {"tab"}},              {"historique", {"history"}},     {"surlignage", {"highlight"}},
      {"trousseau", {"keychain"}},      {"signets", {"bookmarks"}},      {"préférences", {"preferences"}},
      {"favori", {"bookmark", "favourite"}}, {"dossier", {"folder"}},
  };
  for (const Row& row : English()) {
    if (row.value.empty()) continue;
    std::string key = Lower(row.key), value = Lower(row.value);
    for (const auto& [french, english] : terms) {
      if (key.find(french) == std::string::npos) continue;
      bool found = false;
      for (const auto& e : english) found = found || value.find(e) != std::string::npos;
      EXPECT_TRUE(found) << "row " << row.number << ": \"" << french << "\" in " << row.key << " -> " << row.value;
    }
    EXPECT_EQ(value.find("favorite"), std::string::npos) << "row " << row.number;
  }
}

}  // namespace
