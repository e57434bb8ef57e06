// The German table's own rules: typography, units and key names, the form of address, the
// recurring terms and the rows whose German equals the French.
#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "translations/table_data.h"
#include "translations/table_text.h"

namespace {

using tabletext::StartsWith;
using tabletext::EndsWith;
using tabletext::Count;
using tabletext::Lower;

using translations::Row;

const std::vector<Row>& German() { return translations::Rows("de"); }

// Whole words only: "esc" also stands inside "Beschreibe".
size_t CountWord(const std::string& s, const std::string& word) {
  std::regex re("\\b" + word + "\\b");
  return static_cast<size_t>(std::distance(std::sregex_iterator(s.begin(), s.end(), re), std::sregex_iterator()));
}

const Row& RowNumber(int number) { return German()[number - 1]; }

TEST(GermanTableTest, EveryRowHasItsText) {
  ASSERT_EQ(German().size(), static_cast<size_t>(translations::kRowCount));
  for (const Row& row : German()) EXPECT_FALSE(row.value.empty()) << "row " << row.number;
}

TEST(GermanTableTest, OnlyTheSharedWordsEqualTheirKey) {
  const std::set<int> same = {24, 163, 530, 754, 755, 791, 1131, 1132};  // Adresse, Codes, Organisation, Version…, Zoom, Cookies, Cache
  for (const Row& row : German())
    EXPECT_EQ(row.value == row.key, same.count(row.number) == 1) << "row " << row.number << ": " << row.value;
}

TEST(GermanTableTest, FrenchTypographyGivesWayToGerman) {
  // The six menu texts of the newer rows that set "…" right after the word.
  const std::set<int> ellipsis_attached = {971, 982, 997, 1006, 1050, 1089};
  for (const Row& row : German()) {
    const std::string& v = row.value;
    if (v.empty()) continue;  // completeness has a test of its own
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    const std::string key = std::regex_replace(row.key, std::regex("&hellip;"), "…");
    // No blank before : ; ? !, no guillemets, no apostrophe of either kind, no three dots, no "—".
    for (const char* bad : {" :", " ;", " ?", " !", "«", "»", "'", "’", "...", "—"})
      EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    // „ “ stand where « » stood (a piece may hold only one of them), with no blank inside.
    EXPECT_EQ(static_cast<int>(Count(v, "„")) - static_cast<int>(Count(v, "“")),
              static_cast<int>(Count(key, "«")) - static_cast<int>(Count(key, "»")));
    EXPECT_GE(Count(v, "„"), Count(key, "«"));
    EXPECT_EQ(v.find("„ "), std::string::npos);
    EXPECT_EQ(v.find(" “"), std::string::npos);
    // The French dash becomes the German one; paths keep " > ".
    EXPECT_EQ(Count(v, "–"), Count(key, "—"));
    EXPECT_EQ(Count(v, ">"), Count(v, " > "));
    // The notification note turns "onglet Sites web, Notifications" into a path of its own.
    if (row.number != 1085) {
      EXPECT_EQ(Count(v, " > "), Count(key, " > "));
    }
    // Signs of the keyboard, the minus sign and the others stay as in the key, and so do runs
    // of two blanks.
    for (const char* sign : {"⌘", "⇧", "↑", "↓", "↵", "−", "✓", "☆", "‹", "·", "×", "%", "…", "  "})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
    // A blank before "…" that follows a word, except after an address prefix and in six rows.
    for (size_t at = v.find("…"); at != std::string::npos; at = v.find("…", at + 1)) {
      ASSERT_GT(at, 0u);
      bool blank = v[at - 1] == ' ';
      if (ellipsis_attached.count(row.number)) {
        EXPECT_FALSE(blank);
      } else if (!EndsWith(v.substr(0, at), "//")) {
        EXPECT_TRUE(blank);
      }
    }
  }
}

TEST(GermanTableTest, PiecesKeepTheEdgesAtWhichTheyAreJoined) {
  for (const Row& row : German()) {
    const std::string& v = row.value;
    if (v.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.key + " -> " + v);
    const std::string key = std::regex_replace(row.key, std::regex("&hellip;"), "…");
    for (const char* end : {".", "?", "!", ":", "…", "(", ")"})
      if (EndsWith(key, end)) {
        EXPECT_TRUE(EndsWith(v, end)) << end;
      }
    if (EndsWith(key, "«")) {
      EXPECT_TRUE(EndsWith(v, "„"));
    }
    if (StartsWith(key, "»")) {
      EXPECT_TRUE(StartsWith(v, "“"));
    }
    if (StartsWith(key, ")")) {
      EXPECT_TRUE(StartsWith(v, ")"));
    }
    // A text adds no closing sign of its own, but for an abbreviation's full stop; one joined
    // piece ends in a colon that the host name follows.
    static const std::regex closing("[.?!:…]$");
    static const std::regex abbreviation("(Min|T|Seriennr)\\.$");
    if (!std::regex_search(key, closing) && row.number != 334) {
      EXPECT_TRUE(!std::regex_search(v, closing) || std::regex_search(v, abbreviation));
    }
  }
}

TEST(GermanTableTest, CapitalsStayCapitals) {
  for (int number : {492, 662, 874, 954}) {
    const Row& row = RowNumber(number);
    std::string upper = row.value;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(row.value, upper) << "row " << number;
  }
  EXPECT_EQ(RowNumber(954).value, "SCHRITT {1} VON {2}");
}

TEST(GermanTableTest, UnitsAndKeyNamesAreGerman) {
  translations::Table table = translations::Build("de");
  const std::vector<std::pair<std::string, std::string>> units = {
      {"o", "B"}, {"Ko", "kB"}, {"Mo", "MB"}, {"Go", "GB"}, {"min.", "Min."},
      {"jour", "Tag"}, {"jours", "Tage"}, {"dans {1} j", "in {1} T."},
      {"{1} s restantes", "noch {1} s"}, {"{1} min restantes", "noch {1} Min."}};
  for (const auto& [fr, de] : units) EXPECT_EQ(table.at(fr), de) << fr;
  static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go)\\b");
  for (const Row& row : German()) {
    const std::string& v = row.value;
    if (v.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    EXPECT_FALSE(std::regex_search(v, french_unit));
    EXPECT_EQ(Count(v, "Umschalt+"), Count(row.key, "Maj+"));
    EXPECT_EQ(CountWord(v, "Return"), Count(row.key, "Entrée"));
    EXPECT_EQ(CountWord(v, "Esc"), Count(row.key, "Échap"));
    EXPECT_EQ(CountWord(v, "esc"), Count(row.key, "échap"));
    EXPECT_EQ(Count(v, "Cmd"), Count(row.key, "Cmd"));
    // The older texts keep "Option"; the newer ones name the key "Wahltaste".
    const std::string option = row.number > 900 ? "Wahltaste+" : "Option+";
    EXPECT_EQ(Count(v, option), Count(row.key, "Option+"));
    for (const char* french : {"Maj+", "Entrée", "Échap", "Réglages", "Préférences", "Web App"})
      EXPECT_EQ(v.find(french), std::string::npos) << french;
  }
}

TEST(GermanTableTest, TheUserIsAddressedWithDuButInTheRowsGivenWithSie) {
  // The notification question and its note, and the tour's newer steps from split view to
  // notifications (with the hints set after them) use "Sie"; every other text says "du".
  const std::set<int> formal = {1046, 1051, 1053, 1072, 1073, 1074, 1075, 1077, 1084, 1085, 1087};
  static const std::regex polite(R"(\b(Sie|Ihnen|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres)\b)");
  // "Sie" that opens a sentence may mean "they"; inside one it is the polite address.
  static const std::regex polite_inside(R"([^.:!?\s] +(Sie|Ihnen|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres)\b)");
  static const std::regex familiar(R"(\b[Dd](u|ich|ir|ein|eine|einem|einen|einer|eines)\b)");
  int familiar_rows = 0;
  for (const Row& row : German()) {
    const std::string& v = row.value;
    if (v.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    bool is_familiar = std::regex_search(v, familiar);
    familiar_rows += is_familiar;
    if (formal.count(row.number)) {
      EXPECT_TRUE(std::regex_search(v, polite));
      EXPECT_FALSE(is_familiar);
    } else {
      EXPECT_FALSE(std::regex_search(v, polite_inside));
    }
  }
  EXPECT_GT(familiar_rows, 50);
}

TEST(GermanTableTest, RecurringTermsAreRenderedAlike) {
  // French term in the key (a pattern on the lower-cased key) -> what the German holds
  // (lower case, one of).
  const std::vector<std::pair<std::string, std::vector<std::string>>> terms = {
      {R"(mots? de passe)", {"passw"}},
      {R"(\bcoffre)", {"tresor"}},
      {R"(\bonglets?\b)", {"tab"}},
      {R"(historique)", {"verlauf"}},
      {R"(\bfavoris?\b)", {"favorit"}},
      {R"(\bdossiers?\b)", {"ordner"}},
      {R"(surlign)", {"markier"}},
      {R"(trousseau)", {"schlüsselbund"}},
      {R"(préférences|réglages)", {"einstellungen"}},
      {R"(téléchargement)", {"download", "herunterge", "herunterla"}},
      {R"(\bsites?\b)", {"website"}},
      {R"(corbeille)", {"papierkorb"}},
      {R"(empreinte)", {"fingerabdruck"}},
      {R"(certificat)", {"zertifikat"}},
      {R"(barre d('|’)adresse)", {"adressleiste"}},
      {R"(barre d('|’)outils)", {"symbolleiste"}},
      {R"(navigateur)", {"browser"}},
      {R"(\bnotes?\b)", {"notiz"}},
      {R"(inspecteur web)", {"webinspektor"}},
      {R"(code source)", {"quelltext"}},
      {R"(tuiles)", {"kacheln"}},
  };
  // Texts where the French word means something else: the notification note's settings
  // path, favourite items and sites, data loaded from iCloud, a musical note.
  const std::set<int> apart = {269, 365, 404, 577, 1074, 1085, 1104, 1120};
  for (const Row& row : German()) {
    if (row.value.empty() || apart.count(row.number)) continue;
    std::string key = Lower(row.key), value = Lower(row.value);
    for (const auto& [french, german] : terms) {
      if (!std::regex_search(key, std::regex(french))) continue;
      bool found = false;
      for (const auto& g : german) found = found || value.find(g) != std::string::npos;
      EXPECT_TRUE(found) << "row " << row.number << ": \"" << french << "\" in " << row.key << " -> " << row.value;
    }
  }
}

TEST(GermanTableTest, OneTextServesBothNumbersWhereGermanHasOneForm) {
  const std::vector<std::pair<int, int>> shared = {{908, 909}, {912, 913}, {917, 918}, {921, 922},
                                                   {937, 938}, {943, 946}, {944, 947}, {945, 948},
                                                   {801, 802}, {823, 828}, {824, 829}};
  const std::vector<std::pair<int, int>> apart = {{939, 941}, {940, 942}, {951, 952}, {923, 924}, {927, 928},
                                                  {835, 836}, {851, 852}, {854, 856}, {1093, 1092}};
  for (const auto& [one, many] : shared) EXPECT_EQ(RowNumber(one).value, RowNumber(many).value) << one;
  for (const auto& [one, many] : apart) EXPECT_NE(RowNumber(one).value, RowNumber(many).value) << one;

  translations::Table table = translations::Build("de");
  EXPECT_EQ(table.at("¦Dossier"), "Ordner");
  EXPECT_EQ(table.at("dossiers"), "Ordner");
  EXPECT_EQ(table.at("il y a {1} mois"), "vor {1} Monaten");
  EXPECT_EQ(table.at("Lien copié"), "Link kopiert");
  EXPECT_EQ(table.at("Lien copié."), "Link kopiert.");
}

TEST(GermanTableTest, NamesInsideSentencesTakeTheirOwnRowsText) {
  // A menu item, filter or setting named in a sentence reads as the row that captions it.
  const std::vector<std::pair<int, int>> named = {
      {699, 943}, {710, 949}, {971, 997}, {981, 999}, {984, 999}, {970, 1000}, {1011, 1072},
      {1010, 1072}, {1062, 1073}, {1013, 1074}, {1017, 1075}, {1095, 1075}, {1034, 1077},
      {1035, 1077}, {1001, 1085}, {1078, 1085}, {612, 422}, {329, 411}};
  for (const auto& [caption, sentence] : named) {
    std::string text = RowNumber(caption).value;
    EXPECT_NE(RowNumber(sentence).value.find("„" + text + "“"), std::string::npos)
        << "row " << sentence << " names row " << caption << " (" << text << ")";
  }
  for (int row : {135, 1039, 1042, 1057, 1059, 1077})
    EXPECT_NE(RowNumber(row).value.find("„Programme“"), std::string::npos) << "row " << row;
}

}  // namespace
