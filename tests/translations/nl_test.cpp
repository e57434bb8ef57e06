// The Dutch table's own rules: typography, the forms of address, units and keys of the
// keyboard, the recurring terms and names, the word order of labels, and the rows whose Dutch
// equals the French.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "translations/table_data.h"
#include "translations/table_text.h"

namespace {

using tabletext::StartsWith;
using tabletext::EndsWith;
using tabletext::Count;
using tabletext::Replace;
using tabletext::Lower;

using translations::Row;

const std::vector<Row>& Dutch() { return translations::Rows("nl"); }
const Row& At(int number) { return Dutch()[number - 1]; }

// Occurrences that no ASCII letter joins on either side: "Excel" is not in "Excellente".
size_t CountWord(const std::string& s, const std::string& word) {
  auto letter = [&](size_t i) { return i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])); };
  size_t n = 0;
  for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + word.size()))
    if (!(at > 0 && letter(at - 1)) && !letter(at + word.size())) ++n;
  return n;
}

// The words of a text: its runs of ASCII letters, so that "Uw" before a colon or "je" after an
// apostrophe count as words of their own.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  static const std::regex word("[A-Za-z]+");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back(it->str());
  return words;
}

// 'U' for a capital, 'l' for a small letter, 0 where the text opens with no letter (a quote,
// a placeholder, a digit, a symbol).
char FirstLetterCase(const std::string& s) {
  std::string t = StartsWith(s, "¦") ? s.substr(2) : s;
  size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return 0;
  unsigned char c = static_cast<unsigned char>(t[a]);
  if (c < 0x80) return std::isupper(c) ? 'U' : std::islower(c) ? 'l' : 0;
  for (const char* upper : {"À", "É", "È", "Ê", "Î", "Ô", "Û"})
    if (t.compare(a, 2, upper) == 0) return 'U';
  for (const char* lower : {"à", "é", "è", "ê", "î", "ô", "û"})
    if (t.compare(a, 2, lower) == 0) return 'l';
  return 0;
}

TEST(DutchTableTest, OnlyTheSharedWordsAndNamesEqualTheirKey) {
  const std::set<int> same = {163, 578, 668, 791, 843, 860, 861, 1099, 1131, 1132};
  for (const Row& row : Dutch())
    EXPECT_EQ(row.value == row.key, same.count(row.number) == 1) << "row " << row.number << ": " << row.value;
}

TEST(DutchTableTest, FrenchTypographyGivesWayToDutch) {
  for (const Row& row : Dutch()) {
    const std::string& v = row.value;
    if (v.empty()) continue;  // the table's completeness has a test of its own
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    const std::string key = Replace(row.key, "&hellip;", "…");
    // No blank before : ; ? ! (the blank before % stays), no guillemets, no three dots.
    for (const char* bad : {" :", " ;", " ?", " !", "«", "»", "..."}) EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    EXPECT_EQ(Count(v, " %"), Count(key, " %"));
    EXPECT_EQ(Count(v, "…"), Count(key, "…"));
    // The key's final mark closes the Dutch as well.
    for (const char* end : {"…", ".", ":", "?", "!", "(", ")"})
      if (EndsWith(key, end)) {
        EXPECT_TRUE(EndsWith(v, end)) << end;
      }
    // Only plain blanks, and a double one only where the key has it.
    for (const char* space : {"\u00a0", "\u202f", "\u2009", "\u200b", "\u00ad"}) EXPECT_EQ(v.find(space), std::string::npos);
    EXPECT_EQ(Count(v, "  "), Count(key, "  "));
    // Key symbols, the minus sign and the dashes stay as in the key.
    for (const char* sign : {"⌘", "⇧", "↑", "↓", "↵", "−", "—", "✓", "☆", "‹", "·", "×", "%"})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
  }
}

TEST(DutchTableTest, GuillemetsBecomeSingleQuotesAndInTheLaterFeaturesDoubleOnes) {
  // The later features (from the site settings on) quote with “ ”, but for the tour step on
  // highlights, which keeps ‘ ’ like everything before it.
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    const bool single = row.number < 978 || row.number == 1075;
    const size_t opening = Count(row.key, "«"), closing = Count(row.key, "»");
    if (single) {
      EXPECT_EQ(Count(row.value, "‘"), opening);
      EXPECT_EQ(Count(row.value, "“") + Count(row.value, "”"), 0u);
    } else {
      EXPECT_EQ(Count(row.value, "“"), opening);
      EXPECT_EQ(Count(row.value, "”"), closing);
      EXPECT_EQ(Count(row.value, "‘"), 0u);
    }
  }
  EXPECT_TRUE(StartsWith(At(869).value, "’ "));
  EXPECT_TRUE(EndsWith(At(409).value, "‘"));
  EXPECT_TRUE(EndsWith(At(579).value, "‘"));
}

TEST(DutchTableTest, TheTypographicApostropheButInThePdfTexts) {
  for (const Row& row : Dutch()) {
    const bool straight = row.number == 1052 || row.number == 1053;
    EXPECT_EQ(row.value.find('\'') != std::string::npos, straight) << "row " << row.number << ": " << row.value;
  }
  EXPECT_NE(At(856).value.find("pagina’s"), std::string::npos);
  EXPECT_NE(At(425).value.find("pdf’s"), std::string::npos);
}

TEST(DutchTableTest, InformalAddressButInTheFourteenFormalRows) {
  const std::set<int> formal = {1016, 1028, 1039, 1053, 1057, 1059, 1063, 1072, 1073, 1074, 1077, 1084, 1085, 1087};
  const std::set<std::string> formal_words = {"u", "U", "uw", "Uw"};
  const std::set<std::string> informal_words = {"je", "Je", "jij", "Jij", "jou", "jouw", "Jouw"};
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    bool has_formal = false, has_informal = false;
    for (const std::string& w : Words(row.value)) {
      has_formal = has_formal || formal_words.count(w);
      has_informal = has_informal || informal_words.count(w);
    }
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    EXPECT_EQ(has_formal, formal.count(row.number) == 1);
    EXPECT_FALSE(has_formal && has_informal) << "a text never mixes the two forms";
  }
  // "U" and "Uw" are capitals only where a sentence starts.
  static const std::regex capital_inside(R"([^.:!?] (U|Uw) )");
  for (int n : formal) EXPECT_FALSE(std::regex_search(At(n).value, capital_inside)) << "row " << n;
  // Two keys that address the user get no pronoun at all.
  for (int n : {741, 822})
    for (const std::string& w : Words(At(n).value))
      EXPECT_TRUE(!formal_words.count(w) && !informal_words.count(w)) << "row " << n << ": " << w;
}

TEST(DutchTableTest, KeysOfTheKeyboardAndUnits) {
  const std::map<std::string, std::string> units = {{"o", "B"}, {"Ko", "kB"}, {"Mo", "MB"}, {"Go", "GB"}};
  translations::Table table = translations::Build("nl");
  for (const auto& [fr, nl] : units) EXPECT_EQ(table.at(fr), nl);
  for (const Row& row : Dutch()) {
    const std::string& v = row.value;
    if (v.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    EXPECT_EQ(Count(v, "Shift+"), Count(row.key, "Maj+"));
    EXPECT_EQ(Count(v, "Return"), Count(row.key, "Entrée"));
    EXPECT_EQ(CountWord(v, "Esc"), Count(row.key, "Échap"));
    EXPECT_EQ(CountWord(v, "esc"), Count(row.key, "échap"));
    EXPECT_EQ(Count(v, "Cmd"), Count(row.key, "Cmd"));
    EXPECT_EQ(Count(v, "Option+"), Count(row.key, "Option+"));
    for (const char* french : {"Maj+", "Entrée", "Échap", "échap", "clic", "ex."}) EXPECT_EQ(v.find(french), std::string::npos) << french;
    static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go)\\b");
    EXPECT_FALSE(std::regex_search(v, french_unit));
    // After a number an hour is "uur" and a year "jaar", in the singular.
    static const std::regex hours(R"((\{1\}|[0-9]) heures?\b)");
    static const std::regex years(R"((\{1\}|[0-9]) ans?\b)");
    if (std::regex_search(row.key, hours)) {
      EXPECT_NE(v.find(" uur"), std::string::npos);
    }
    if (std::regex_search(row.key, years)) {
      EXPECT_NE(v.find(" jaar"), std::string::npos);
    }
    static const std::regex plural_hours(R"(\buren\b)");
    EXPECT_FALSE(std::regex_search(v, plural_hours));
  }
  EXPECT_EQ(At(524).value, "Serienr.");
  EXPECT_EQ(At(916).value, "over {1} d");
  EXPECT_NE(At(717).value.find("(bv. document.title)"), std::string::npos);
}

TEST(DutchTableTest, RecurringTermsAreRenderedAlike) {
  // French word in the key (lower case) -> what the Dutch holds (lower case).
  const std::vector<std::pair<std::string, std::vector<std::string>>> terms = {
      {"mot de passe", {"wachtwoord"}},
      {"mots de passe", {"wachtwoord"}},
      {"coffre", {"kluis"}},
      {"onglet", {"tabblad"}},
      {"historique", {"geschiedenis"}},
      {"surlignage", {"markering"}},
      {"trousseau", {"sleutelhanger"}},
      {"signets", {"bladwijzers"}},
      {"préférences", {"voorkeuren"}},
      {"réglages", {"instellingen"}},
      {"favori", {"favoriet"}},
      {"dossier", {"map"}},
      {"fenêtre", {"venster"}},
      {"navigateur", {"browser"}},
      {"notification", {"melding"}},
      {"corbeille", {"prullenmand"}},
      {"en veille", {"in slaapstand"}},
      {"navigation privée", {"privénavigatie"}},
      {"barre d'adresse", {"adresbalk"}},
      {"barre d’adresse", {"adresbalk"}},
      {"page d'accueil", {"startpagina"}},
      {"page d’accueil", {"startpagina"}},
      {"compromis", {"gelekt"}},
      {"identifiant", {"inloggegevens"}},
  };
  // A user name copied or missing, and the identifier of an app, are not saved logins.
  const std::set<int> not_a_login = {312, 362, 901, 1110};
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    std::string key = Lower(row.key), value = Lower(row.value);
    for (const auto& [french, dutch] : terms) {
      if (key.find(french) == std::string::npos) continue;
      if (french == "identifiant" && not_a_login.count(row.number)) continue;
      bool found = false;
      for (const auto& d : dutch) found = found || value.find(d) != std::string::npos;
      EXPECT_TRUE(found) << "row " << row.number << ": \"" << french << "\" in " << row.key << " -> " << row.value;
    }
  }
}

TEST(DutchTableTest, TheBrowserAndPdfToolbarsAndThePadlockHaveTheirOwnWords) {
  for (int n : {269, 565, 566, 567, 723}) EXPECT_NE(At(n).value.find("knoppenbalk"), std::string::npos) << "row " << n;
  for (int n : {1046, 1053}) EXPECT_NE(At(n).value.find("werkbalk"), std::string::npos) << "row " << n;
  for (int n : {388, 665}) EXPECT_NE(At(n).value.find("hangslot"), std::string::npos) << "row " << n;
  EXPECT_NE(At(1076).value.find("slotje"), std::string::npos);
}

TEST(DutchTableTest, NamesStayAndTheSystemsOwnNamesAreDutch) {
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    for (const char* name : {"Dorv Web", "Dorv Zelto", "iCloud", "macOS", "Touch ID", "Finder", "Launchpad", "Safari",
                             "iPhone", "iPad", "Numbers", "Excel", "LibreOffice", "Have I Been Pwned", "otpauth://"})
      EXPECT_EQ(CountWord(row.value, name), CountWord(row.key, name)) << name;
    EXPECT_EQ(Count(row.value, "Systeeminstellingen"), Count(row.key, "Réglages Système"));
    EXPECT_EQ(Count(row.value, "Preview"), Count(row.key, "Aperçu"));
    EXPECT_EQ(row.value.find("Aperçu"), std::string::npos);
    // The Applications folder has the system's Dutch name; one given text calls it "Apps".
    if (row.key.find("dossier Applications") != std::string::npos && row.number != 135) {
      EXPECT_NE(row.value.find("map Programma’s"), std::string::npos);
    }
  }
}

TEST(DutchTableTest, WebAppsAndPdfsAreWrittenTheDutchWay) {
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    EXPECT_EQ(row.value.find("Web App"), std::string::npos);
    if (row.key.find("Web App") != std::string::npos) {
      EXPECT_TRUE(row.value.find("web-app") != std::string::npos || row.value.find("Web-apps") != std::string::npos);
    }
    // "PDF" in capitals only where a PNG image is its alternative.
    if (row.number != 445) {
      EXPECT_EQ(row.value.find("PDF"), std::string::npos);
    }
    if (row.key.find("PDF") != std::string::npos) {
      EXPECT_NE(Lower(row.value).find("pdf"), std::string::npos);
    }
  }
  EXPECT_EQ(At(1033).value, "Web-apps");
  EXPECT_EQ(At(1047).value, "Pdf downloaden");
  for (int n : {1039, 1077}) EXPECT_NE(At(n).value.find("Ontwikkelen > Web-apps"), std::string::npos) << "row " << n;
}

TEST(DutchTableTest, LetterCaseFollowsTheKey) {
  // Dutch word order may open a value with a name or unit in small letters.
  const std::set<int> small_start = {355, 364, 383, 513, 992};
  for (const Row& row : Dutch()) {
    if (row.value.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    const char key_case = FirstLetterCase(row.key), value_case = FirstLetterCase(row.value);
    if (key_case == 0 || value_case == 0) continue;
    if (small_start.count(row.number)) {
      EXPECT_EQ(value_case, 'l');
    } else if (row.number != 959) {  // the byte unit "o" is "B"
      EXPECT_EQ(value_case, key_case);
    }
    // A key in capitals gives a value in capitals.
    static const std::regex small("[a-z]|é|è|à");
    if (!Words(row.key).empty() && !std::regex_search(row.key, small)) {
      EXPECT_FALSE(std::regex_search(row.value, small));
    }
  }
  for (int n : {492, 874, 954}) EXPECT_FALSE(std::regex_search(At(n).value, std::regex("[a-z]"))) << "row " << n;
}

TEST(DutchTableTest, MenusAndCommandsTakeTheirDutchNames) {
  const std::map<int, std::string> names = {
      {44, "Hulp"},     {232, "Ontwikkel"},     {292, "Bestand"},      {591, "Beeld"},      {600, "Afsluiten"},
      {883, "Bewerken"},  {674, "Bladwijzers"},   {15, "Startpagina"},   {564, "Pas aan"},    {687, "Verwijder"},
      {236, "Wis"},     {186, "Kopieer"},       {167, "Plak"},         {193, "Knip"},       {785, "Controleer"},
      {246, "Bewaar"},  {301, "Beheer favorieten"}, {329, "Importeer uit een andere browser…"},
      {612, "Zoek naar updates…"}, {794, "Zoom in"}, {1017, "Markeringen en notities"}, {1095, "Alle markeringen en notities tonen"},
  };
  for (const auto& [n, value] : names) EXPECT_EQ(At(n).value, value) << "row " << n;
  // A control named inside a sentence carries that control's own Dutch text.
  EXPECT_NE(At(139).value.find("‘" + At(564).value + "’"), std::string::npos);
  EXPECT_NE(At(410).value.find(At(301).value), std::string::npos);
  EXPECT_NE(At(411).value.find("‘" + At(329).value + "’"), std::string::npos);
  EXPECT_NE(At(422).value.find("‘" + At(612).value + "’"), std::string::npos);
  EXPECT_NE(At(198).value.find("‘" + At(896).value + "’"), std::string::npos);
  EXPECT_NE(At(762).value.find(At(564).value), std::string::npos);
  EXPECT_NE(At(997).value.find("“" + At(971).value + "”"), std::string::npos);
  EXPECT_NE(At(999).value.find("“" + At(981).value + "”"), std::string::npos);
  EXPECT_NE(At(999).value.find("“" + At(984).value + "”"), std::string::npos);
  EXPECT_NE(At(1000).value.find("“" + At(970).value + "”"), std::string::npos);
  EXPECT_NE(At(1072).value.find("“" + At(1011).value + "”"), std::string::npos);
  EXPECT_NE(At(1072).value.find("“" + At(1010).value + "”"), std::string::npos);
  EXPECT_NE(At(1073).value.find("“" + At(1062).value + "”"), std::string::npos);
  EXPECT_NE(At(1074).value.find("“" + At(1013).value + "”"), std::string::npos);
  EXPECT_NE(At(1075).value.find("‘" + At(1017).value + "’"), std::string::npos);
  EXPECT_NE(At(1075).value.find("‘" + At(1095).value + "’"), std::string::npos);
  EXPECT_NE(At(1077).value.find("“" + At(1034).value + "”"), std::string::npos);
  EXPECT_NE(At(1077).value.find("“" + At(1035).value + "”"), std::string::npos);
  EXPECT_NE(At(1087).value.find("“" + At(1079).value + " / " + At(1080).value + "”"), std::string::npos);
}

TEST(DutchTableTest, LaterLabelsPutTheInfinitiveLast) {
  // The menu entries, buttons and switches of the later features end on their verb (every
  // Dutch infinitive ends in "n"); the
  // search field of the notes page is the one imperative among them.
  for (int n : {960, 961, 962, 963, 964, 979, 980, 983, 984, 989, 991, 994, 1008, 1009, 1010, 1012, 1013, 1014, 1018,
                1019, 1020, 1021, 1022, 1024, 1034, 1036, 1043, 1044, 1047, 1056, 1060, 1062, 1079, 1080, 1089, 1094,
                1095, 1097, 1101}) {
    std::string v = At(n).value;
    if (EndsWith(v, "…")) v.resize(v.size() - std::string("…").size());
    EXPECT_TRUE(EndsWith(v, "n")) << "row " << n << ": " << At(n).value;
  }
  EXPECT_EQ(At(1088).value, "Zoek in notities");
  // Questions that French opens with an infinitive end on the Dutch one.
  for (int n : {240, 248, 458, 617, 629, 695, 697, 787, 1096})
    EXPECT_TRUE(EndsWith(At(n).value, "en?")) << "row " << n << ": " << At(n).value;
}

TEST(DutchTableTest, PurposesOfOpeningTheVaultAreVerbLastPhrasesWithoutTe) {
  // Each fills the placeholder of "Voer het wachtwoord van je Mac-sessie in om {1}.".
  for (int n : {797, 798, 813, 834, 845, 858, 866, 868}) {
    const std::string& v = At(n).value;
    EXPECT_EQ(FirstLetterCase(v), 'l') << "row " << n;
    EXPECT_TRUE(EndsWith(v, "en")) << "row " << n << ": " << v;
    for (const std::string& w : Words(v)) EXPECT_NE(w, "te") << "row " << n << ": " << v;
  }
}

TEST(DutchTableTest, FormsThatDutchDoesNotTellApartShareOneText) {
  const std::vector<std::vector<int>> shared = {
      {160, 161}, {195, 235}, {698, 699}, {778, 779}, {815, 816, 817, 818}, {921, 922},
      {801, 802}, {823, 828}, {824, 829}, {826, 831}, {825, 830},
  };
  for (const auto& group : shared)
    for (int n : group) EXPECT_EQ(At(n).value, At(group.front()).value) << "row " << n;
  EXPECT_EQ(At(815).value, "geëxporteerd");
  EXPECT_EQ(At(921).value, "inloggegevens");
  EXPECT_EQ(At(826).value, "inloggegevens verwijderd.");
}

TEST(DutchTableTest, PiecesJoinIntoDutchSentences) {
  // Joined the way the interface joins them, with a count or a name between the pieces.
  struct Joined {
    std::vector<int> rows;
    std::vector<std::string> between;
    std::string text;
  };
  const std::vector<Joined> cases = {
      {{119, 820, 810}, {" 3 ", " "}, "Dit wachtwoord komt 3 keer voor in bekende datalekken. Wijzig het op de site en daarna hier."},
      {{430, 819}, {" 4 "}, "De 4 favorieten die erin staan worden ook verwijderd."},
      {{384, 850, 853}, {" 2.0 ", " 14 ", " 13)"}, "Versie 2.0 vereist macOS 14 of nieuwer (deze Mac: 13)"},
      {{753, 864}, {" "}, "Naar een HTML-bestand"},
      {{128, 836}, {" 3 "}, "Deze inloggegevens worden definitief verwijderd over 3 dagen"},
      {{1064, 1065}, {" "}, "Na 30 minuten"},
  };
  for (const Joined& c : cases) {
    std::string text = At(c.rows[0]).value;
    for (size_t i = 1; i < c.rows.size(); ++i) text += c.between[i - 1] + At(c.rows[i]).value;
    if (c.between.size() == c.rows.size()) text += c.between.back();
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
