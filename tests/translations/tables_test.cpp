// Invariants that every translation table keeps: the same keys (kRowCount of them) in the same order,
// the marked case pairs, the sorted runs, and values that fit where the interface and the
// internal pages put them.
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "translations/loc_de.h"
#include "translations/loc_en.h"
#include "translations/loc_es.h"
#include "translations/loc_it.h"
#include "translations/loc_nl.h"
#include "translations/loc_pl.h"
#include "translations/table_data.h"
#include "translations/table_text.h"

namespace {

using tabletext::Count;
using tabletext::Lower;

using translations::Row;
using translations::Rows;

const std::string kMark = "\u00a6";  // "¦"
const std::string kNbsp = "\u00a0";

// The languages whose every row has its text; the others still miss the texts that their
// tables leave to be written.
const std::set<std::string> kComplete = {"de", "en", "es", "it", "nl", "pl"};

std::string WithoutMark(const std::string& key) {
  return key.rfind(kMark, 0) == 0 ? key.substr(kMark.size()) : key;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::multiset<std::string> Placeholders(const std::string& s) {
  static const std::regex re(R"(\{[0-9]+\})");
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

std::string GivenDigest(const std::vector<Row>& rows, int* count) {
  std::string text;
  *count = 0;
  for (const Row& row : rows) {
    if (!row.given) continue;
    text += std::to_string(row.number) + "\t" + row.value + "\n";
    ++*count;
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md.data(), &len, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < len; ++i) {
    static const char* digits = "0123456789abcdef";
    hex += digits[md[i] >> 4];
    hex += digits[md[i] & 15];
  }
  return hex;
}

class TableTest : public ::testing::TestWithParam<std::string> {
 protected:
  const std::vector<Row>& rows() const { return Rows(GetParam()); }
  const std::vector<Row>& english() const { return Rows("en"); }
};

TEST_P(TableTest, HoldsTheRowsOfItsSixteenFillSteps) {
  ASSERT_EQ(rows().size(), static_cast<size_t>(translations::kRowCount));
  std::map<int, int> per_step;
  for (size_t i = 0; i < rows().size(); ++i) {
    EXPECT_EQ(rows()[i].number, static_cast<int>(i) + 1);
    per_step[rows()[i].fill]++;
  }
  for (int step = 1; step <= 15; ++step) EXPECT_EQ(per_step[step], 60) << "fill step " << step;
  // The rows added after the sixteen steps were first filled belong to the last.
  EXPECT_EQ(per_step[16], translations::kRowCount - 15 * 60);
  EXPECT_EQ(per_step.size(), 16u);
}

TEST_P(TableTest, KeepsTheKeysOfTheEnglishTableInTheSameOrder) {
  // Two rows that the interface passes with a leading blank keep the blank in the English
  // table only: " o" and " Ouvrez un PDF pour voir cette barre d'outils.".
  std::set<int> differing;
  for (size_t i = 0; i < rows().size(); ++i) {
    if (rows()[i].key == english()[i].key) continue;
    differing.insert(rows()[i].number);
    EXPECT_EQ(rows()[i].key, Trim(english()[i].key)) << "row " << rows()[i].number;
  }
  if (GetParam() == "en") {
    EXPECT_TRUE(differing.empty());
  } else {
    EXPECT_EQ(differing, (std::set<int>{959, 1046}));
  }
}

TEST_P(TableTest, KeysAreUniqueAndOnlyTheMarkedPairsDifferInLetterCase) {
  std::map<std::string, std::vector<int>> exact, folded;
  for (const Row& row : rows()) {
    exact[row.key].push_back(row.number);
    folded[Lower(row.key)].push_back(row.number);
  }
  EXPECT_EQ(exact.size(), rows().size());
  std::set<std::vector<int>> pairs;
  for (const auto& [key, numbers] : folded)
    if (numbers.size() > 1) pairs.insert(numbers);
  EXPECT_EQ(pairs, (std::set<std::vector<int>>{
                       {214, 917}, {270, 919}, {271, 920}, {313, 827}, {476, 846}, {662, 862}}));
}

TEST_P(TableTest, TwelveMarkedKeysFormSixCasePairs) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"¦Dossier", "¦dossier"},
      {"¦Favori", "¦favori"},
      {"¦Favoris", "¦favoris"},
      {"¦Identifiant récupéré.", "¦identifiant récupéré."},
      {"¦Mot de passe de la session", "¦mot de passe de la session"},
      {"¦SUR", "¦sur"},
  };
  std::map<std::string, const Row*> marked;
  for (const Row& row : rows()) {
    EXPECT_EQ(row.key.find(kMark, 1), std::string::npos) << "row " << row.number;
    if (row.key.rfind(kMark, 0) == 0) marked[row.key] = &row;
  }
  ASSERT_EQ(marked.size(), 12u);
  for (const auto& [upper, lower] : expected) {
    ASSERT_TRUE(marked.count(upper) && marked.count(lower)) << upper;
    const Row& a = *marked[upper];
    const Row& b = *marked[lower];
    EXPECT_LT(a.number, b.number) << "the capitalised key is stored first: " << upper;
    if (!a.value.empty() && !b.value.empty()) {
      EXPECT_EQ(Lower(a.value), Lower(b.value)) << upper;
    }
  }
  // The plain "sur" stands beside "¦sur"; no other marked text has a plain twin.
  std::set<std::string> keys;
  for (const Row& row : rows()) keys.insert(row.key);
  for (const auto& [key, row] : marked) {
    EXPECT_EQ(keys.count(WithoutMark(key)), key == "¦sur" ? 1u : 0u) << key;
  }
}

TEST_P(TableTest, KeysRiseByCodePointInTheTwoSortedRuns) {
  // The mark is ignored; the keys that begin with the product's name stand apart.
  auto check_run = [&](int first, int last, std::set<int> apart) {
    std::string previous;
    for (int n = first; n <= last; ++n) {
      if (apart.count(n)) continue;
      std::string key = WithoutMark(rows()[n - 1].key);
      if (!previous.empty()) {
        EXPECT_LT(previous, key) << "row " << n;
      }
      previous = key;
    }
  };
  check_run(1, 890, {422, 423, 424, 425, 426});
  check_run(891, 954, {905});
  for (int n : {422, 423, 424, 425, 426, 905})
    EXPECT_EQ(rows()[n - 1].key.rfind("Dorv Web", 0), 0u) << "row " << n;
}

TEST_P(TableTest, NoTextHoldsTabsLineBreaksBackslashesOrBars) {
  for (const Row& row : rows()) {
    for (const std::string* text : {&row.key, &row.value})
      EXPECT_EQ(text->find_first_of("\t\r\n\\|"), std::string::npos) << "row " << row.number;
    if (!row.value.empty()) {
      EXPECT_NE(row.value.rfind(kMark, 0), 0u) << "row " << row.number;
    }
  }
}

TEST_P(TableTest, NoBreakSpacesOnlyInTheOneKeyThatHasThem) {
  for (const Row& row : rows()) {
    EXPECT_EQ(Count(row.key, kNbsp), row.number == 149 ? 2u : 0u) << "row " << row.number;
    EXPECT_EQ(Count(row.value, kNbsp), 0u) << "row " << row.number;
  }
}

TEST_P(TableTest, OuterBlanksOnlyWhereTheKeyHasThemAndTheValueMirrorsThem) {
  std::set<int> expected = {1051, 1092, 1093};
  if (GetParam() == "en") expected.insert({959, 1046});
  std::set<int> with_blank;
  for (const Row& row : rows()) {
    EXPECT_NE(row.key.back(), ' ') << "row " << row.number;
    if (row.key.front() == ' ') with_blank.insert(row.number);
    if (row.value.empty()) continue;
    EXPECT_EQ(row.value.front() == ' ', row.key.front() == ' ') << "row " << row.number;
    EXPECT_NE(row.value.back(), ' ') << "row " << row.number;
    EXPECT_EQ(Trim(row.value).empty(), false) << "row " << row.number;
  }
  EXPECT_EQ(with_blank, expected);
}

TEST_P(TableTest, ValuesKeepEachPlaceholderOfTheirKeyOnce) {
  int keys_with_placeholders = 0;
  for (const Row& row : rows()) {
    auto in_key = Placeholders(row.key);
    if (!in_key.empty()) ++keys_with_placeholders;
    for (const auto& p : in_key) {
      EXPECT_TRUE(p == "{1}" || p == "{2}" || p == "{3}") << "row " << row.number;
      EXPECT_EQ(in_key.count(p), 1u) << "row " << row.number;
    }
    if (!row.value.empty()) {
      EXPECT_EQ(Placeholders(row.value), in_key) << "row " << row.number;
    }
  }
  EXPECT_EQ(keys_with_placeholders, tabletext::CountInData(GetParam(), [](const std::string& key, const std::string&) {
              return !Placeholders(key).empty();
            }));
}

TEST_P(TableTest, PageTextRowsKeepTheirScriptPiecesAndLineBreakReferences) {
  const std::map<int, std::string> script = {
      {1, R"("+mids.length+")"},
      {282, R"("+(Object.keys(wins).indexOf(String(e.w))+1)+")"},
      {646, R"("+mids.length+")"},
      {694, R"("+mids.length+")"},
  };
  static const std::regex entity("&[a-z]+;|&#[0-9]+;");
  for (const Row& row : rows()) {
    auto piece = script.find(row.number);
    if (piece != script.end()) {
      EXPECT_EQ(Count(row.key, piece->second), 1u) << "row " << row.number;
      if (!row.value.empty()) {
        EXPECT_EQ(Count(row.value, piece->second), 1u) << "row " << row.number;
        EXPECT_EQ(Count(row.value, "\""), 2u) << "row " << row.number;
      }
    } else {
      EXPECT_EQ(row.key.find('"'), std::string::npos) << "row " << row.number;
      EXPECT_EQ(row.value.find('"'), std::string::npos) << "row " << row.number;
    }
    if (row.value.empty()) continue;
    // Character references become plain characters, but for the line break of an attribute.
    EXPECT_EQ(Count(row.value, "&#10;"), Count(row.key, "&#10;")) << "row " << row.number;
    std::string rest = std::regex_replace(row.value, std::regex("&#10;"), "");
    EXPECT_FALSE(std::regex_search(rest, entity)) << "row " << row.number;
  }
}

TEST_P(TableTest, ValuesHoldNoTagStartOrStraightQuoteTheirKeyLacks) {
  // Pages put values in place of keys unescaped, inside markup and quoted script strings.
  // The Dutch title "Pdf's en Dorv Zelto" (row 1052) is given with its apostrophe; the
  // program shows it through the text lookup only.
  for (const Row& row : rows()) {
    EXPECT_EQ(row.value.find('<'), std::string::npos) << "row " << row.number;
    if (row.key.find('\'') == std::string::npos && !(GetParam() == "nl" && row.number == 1052)) {
      EXPECT_EQ(row.value.find('\''), std::string::npos) << "row " << row.number;
    }
  }
}

TEST_P(TableTest, TheBreachServiceDomainFillsKeyAndValue) {
  const Row& row = rows()[573];
  EXPECT_EQ(Count(row.key, "Have I Been Pwned (" + std::string(translations::kBreachDomain) + ")"), 1u);
  if (!row.value.empty()) {
    EXPECT_EQ(Count(row.value, "(" + std::string(translations::kBreachDomain) + ")"), 1u);
  }
  for (const Row& other : rows()) {
    EXPECT_EQ(other.key.find("{domain}"), std::string::npos);
    EXPECT_EQ(other.value.find("{domain}"), std::string::npos);
  }
}

TEST_P(TableTest, GivenValuesStayAsTheTableDesignFixesThem) {
  // A digest of every given row: writing the missing texts must leave these untouched.
  const std::map<std::string, std::pair<int, std::string>> expected = {
      {"en", {496, "2930d3c42f71534d4f9ba53bfd15be6974425ab6e74572afe6ff8de2739d6d89"}},
      {"nl", {321, "1cba89915e9deb2b1324cb5707a6457643eb9ab3a8b2ff5ba2b48ecc9ea82fb0"}},
      {"de", {347, "2ff558db590140f561627f0049e23d37dd11cd7fef05742781f36542709a668d"}},
      {"es", {174, "4f4108e8f53e1ce954b4586adeb3859cff9f9fa106e703117f68b581e0ed5a00"}},
      {"it", {300, "dfb6ca92656f616e303513d3363bbfdf95cc6c60b1e64ad54cd14477e01e0aef"}},
      {"pl", {359, "8014e2273d41ef6779f31b40c41d075696739a7b263f478d9b1467f9837be7f4"}},
  };
  int count = 0;
  std::string digest = GivenDigest(rows(), &count);
  EXPECT_EQ(count, expected.at(GetParam()).first);
  EXPECT_EQ(digest, expected.at(GetParam()).second);
}

TEST(TableGivenRowsTest, TextsFixedByTheTableDesignAreMarkedGiven) {
  // A sample of rows whose texts the table's design states word for word.
  struct Case {
    const char* lang;
    int row;
    const char* value;
  } cases[] = {
      {"es", 586, "Ajustes"},     {"es", 1047, "Descargar PDF"},  {"es", 947, "{1} credenciales eliminadas."},
      {"it", 518, "Nuova scheda"}, {"it", 674, "Segnalibri"},      {"nl", 1047, "Pdf downloaden"},
      {"nl", 856, "pagina’s"},    {"pl", 586, "Ustawienia"},      {"de", 98, "Erweitert"},
  };
  for (const Case& c : cases) {
    const Row& row = Rows(c.lang).at(static_cast<size_t>(c.row - 1));
    EXPECT_EQ(row.value, c.value) << c.lang << " " << c.row;
    EXPECT_TRUE(row.given) << c.lang << " " << c.row;
  }
}

TEST_P(TableTest, CompleteTablesHaveAValueForEveryRow) {
  if (!kComplete.count(GetParam())) GTEST_SKIP() << "the texts of this table are not all written yet";
  for (const Row& row : rows()) EXPECT_FALSE(row.value.empty()) << "row " << row.number;
}

TEST_P(TableTest, TheBuilderStoresEveryRowWithAValueStepByStep) {
  translations::Table table;
  int with_value = 0, in_first_step = 0;
  for (const Row& row : rows()) {
    if (row.value.empty()) continue;
    ++with_value;
    if (row.fill == 1) ++in_first_step;
  }
  translations::Fill(table, GetParam(), 1);
  EXPECT_EQ(static_cast<int>(table.size()), in_first_step);
  table = translations::Build(GetParam());
  EXPECT_EQ(static_cast<int>(table.size()), with_value);
  for (const Row& row : rows()) {
    if (!row.value.empty()) {
      EXPECT_EQ(table.at(row.key), row.value) << "row " << row.number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TableTest, ::testing::Values("en", "nl", "de", "es", "it", "pl"),
                         [](const auto& info) { return info.param; });

TEST(TableBuildersTest, EachModuleBuildsItsOwnLanguage) {
  const std::vector<std::pair<std::string, translations::Table (*)()>> builders = {
      {"en", LocEN::Table}, {"nl", LocNL::Table}, {"de", LocDE::Table},
      {"es", LocES::Table}, {"it", LocIT::Table}, {"pl", LocPL::Table},
  };
  for (const auto& [lang, build] : builders) EXPECT_EQ(build(), translations::Build(lang)) << lang;

  translations::Table table;
  LocEN::Fill(table, 1);
  EXPECT_EQ(table.size(), 60u);
  LocEN::Fill(table, 2);
  EXPECT_EQ(table.size(), 120u);
  EXPECT_EQ(table.at("\"+mids.length+\" éléments sélectionnés"), "\"+mids.length+\" items selected");
  EXPECT_EQ(table.at("Ce mot de passe est aussi utilisé pour"), "This password is also used for");
}

TEST(TableBuildersTest, TellingEntriesOfEachLanguage) {
  struct Case {
    const char* lang;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"en", "Fermer", "Close"},
      {"en", " o", " B"},
      {"en", "¦Dossier", "Folder"},
      {"en", "¦dossier", "folder"},
      {"en", "¦SUR", "OF"},
      {"en", "sur", "of"},
      {"en", "Il reste {1} minutes", "{1} minutes left"},
      {"en", "Copier le lien de la page", "Copy page link"},
      {"en", "1. J’ouvre…&#10;2. Je clique sur…", "1. I open…&#10;2. I click on…"},
      {"en", "‹  Précédent", "‹  Previous"},
      {"en", " Ouvrez un PDF pour voir cette barre d'outils.", " Open a PDF to see this toolbar."},
      {"nl", "o", "B"},
      {"nl", "Nom", "Naam"},
      {"nl", "Ko", "kB"},
      {"nl", "¦SUR", "VAN"},
      {"nl", "Ouvrez un PDF pour voir cette barre d'outils.", "Open een pdf om deze werkbalk te zien."},
      {"de", "Adresse", "Adresse"},
      {"de", "¦SUR", "VON"},
      {"de", "¦sur", "von"},
      {"de", "Le fichier «", "Die Datei „"},
      {"es", "ÉTAPE {1} SUR {2}", "PASO {1} DE {2}"},
      {"es", "Merci !", "¡Gracias!"},
      {"it", "Ko", "kB"},
      {"it", "Supprimer le dossier «", "Elimina la cartella «"},
      {"pl", "Bonjour", "Dzień dobry"},
      {"pl", "Bon après-midi", "Dzień dobry"},
  };
  for (const Case& c : cases) {
    translations::Table table = translations::Build(c.lang);
    ASSERT_TRUE(table.count(c.key)) << c.lang << ": " << c.key;
    EXPECT_EQ(table.at(c.key), c.value) << c.lang << ": " << c.key;
  }
  EXPECT_THROW(translations::Rows("fr"), std::invalid_argument);
}

}  // namespace
