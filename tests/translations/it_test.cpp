// The Italian table's own rules: typography, the informal second person, the moods of
// commands and questions, keys and units, the recurring terms, the counted texts, and a few
// lookups through Loc with the program's own Italian table.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "support/temp_home.h"
#include "translations/table_data.h"
#include "translations/table_text.h"

namespace {

using tabletext::StartsWith;
using tabletext::EndsWith;
using tabletext::Count;
using tabletext::Lower;

using translations::Row;

const std::vector<Row>& Italian() { return translations::Rows("it"); }

// Row 1 is at index 0, so At(175) reads index 174. The vector must be in number order without
// gaps, and the index isn't checked; number 0 would wrap to a huge value after the cast.
const Row& At(int number) { return Italian()[static_cast<size_t>(number - 1)]; }

// Leading blanks are skipped and the word runs to the next blank: for "  Apri un PDF", a is 2, b
// is 6, and four characters come back. Punctuation stays attached, so "Ouvrir…" is returned with
// its ellipsis. An empty or blank text gives an empty word.
std::string FirstWord(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find(' ', a);
  return s.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The first letter of a text: +1 capital, -1 lower case, 0 when it begins with no letter.
// Enough of Latin-1 for the accented capitals that open keys and texts ("É", "À", "È").
int FirstLetterCase(const std::string& text) {
  // "¦" takes two bytes in UTF-8, hence the 2. Without this step a marked key would count as
  // beginning with a symbol.
  std::string s = StartsWith(text, "¦") ? text.substr(2) : text;
  size_t a = s.find_first_not_of(' ');
  // Nothing but blanks, or nothing at all, has no first letter.
  if (a == std::string::npos) return 0;
  unsigned char c = static_cast<unsigned char>(s[a]);
  if (c >= 'A' && c <= 'Z') return 1;
  if (c >= 'a' && c <= 'z') return -1;
  // 0xC3 is the first byte of the accented letters in question, and the second byte tells the
  // case. The length test prevents a read past the end when a text is cut after the first byte.
  if (c == 0xC3 && a + 1 < s.size()) {
    unsigned char d = static_cast<unsigned char>(s[a + 1]);
    // "É" is C3 89 and falls in the capital range; "è" is C3 A8 and falls in the next one. The
    // small letters lie 0x20 above their capitals, as in ASCII.
    if (d >= 0x80 && d <= 0x9E) return 1;
    if (d >= 0xA0 && d <= 0xBE) return -1;
  }
  return 0;
}

TEST(ItalianTableTest, EveryRowHasItsText) {
  // EXPECT lets the loop go on, so one run lists all the empty rows instead of stopping at the
  // first.
  for (const Row& row : Italian()) EXPECT_FALSE(row.value.empty()) << "row " << row.number;
}

TEST(ItalianTableTest, OnlyTheSharedWordsEqualTheirKey) {
  const std::set<int> same = {178, 791, 843, 1132};  // "Console JavaScript", "Zoom", "min.", "Cache"
  // Both sides are booleans, so a listed row must equal its key and an unlisted one must not. A
  // word that Italian comes to share with French has to be added to the set.
  for (const Row& row : Italian())
    EXPECT_EQ(row.value == row.key, same.count(row.number) == 1) << "row " << row.number << ": " << row.value;
}

TEST(ItalianTableTest, FrenchTypographyGivesWayToItalian) {
  for (const Row& row : Italian()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    // The entity and the character count as the same ellipsis in a key, but a text must use the
    // character, because its "…" are counted directly below.
    const std::string key = std::regex_replace(row.key, std::regex("&hellip;"), "…");
    // No blank before : ; ? ! and none inside the guillemets, which stay the only quotation marks.
    for (const char* bad : {" :", " ;", " ?", " !", "« ", " »", "...", "“", "”", "„", "‘"})
      EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    // With the other quotation marks banned above, equal counts mean that a quoted name in the key
    // stays quoted in the text and no new quotes appear.
    EXPECT_EQ(Count(v, "«"), Count(key, "«"));
    EXPECT_EQ(Count(v, "»"), Count(key, "»"));
    // The signs at the ends of a key, fragments' brackets and guillemets included, stay there.
    for (const char* end : {"…", ".", ":", "?", "!", "(", ")", "«"})
      if (EndsWith(key, end)) {
        // An ending of the key must be kept, but a text isn't stopped from gaining one; the
        // two-way check below is for the openings.
        EXPECT_TRUE(EndsWith(v, end)) << end;
      }
    // Sentence fragments are joined with other pieces, so a bracket or guillemet at the start must
    // be there exactly when the key has it. One too many or too few would unbalance the joined
    // sentence.
    for (const char* start : {"(", ")", "«", "»"})
      EXPECT_EQ(StartsWith(v, start), StartsWith(key, start)) << start;
    // Menu paths keep their steps; symbols, dashes and the blank before "%" stay as in the key,
    // but for the two status lines whose dash becomes a colon.
    EXPECT_EQ(Count(v, " > "), Count(key, " > "));
    // " %" is in the list with its blank, so "100 %" can't become "100%".
    for (const char* sign : {"⌘", "⇧", "↑", "↓", "↵", "−", "…", "✓", "☆", "‹", "·", "×", " %"})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
    // In these two rows the count of dashes must be zero, not merely different, so a text that
    // keeps the dash fails too.
    bool dash_to_colon = row.number == 175 || row.number == 509;
    EXPECT_EQ(Count(v, "—"), dash_to_colon ? 0 : Count(key, "—"));
  }
}

TEST(ItalianTableTest, ApostrophesFollowTheKey) {
  // The straight apostrophe only where the key has one; five later texts take the curly one
  // although their key is straight. No text mixes the two.
  const std::set<int> curly_for_straight = {1057, 1059, 1072, 1073, 1075};
  // Counts the listed rows that really show a typographic apostrophe; the comparison after the
  // loop depends on it.
  int curly_for_straight_seen = 0;
  for (const Row& row : Italian()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    // A straight apostrophe is one char, the typographic one several bytes, hence the two kinds of
    // search.
    bool straight = v.find('\'') != std::string::npos;
    bool curly = v.find("’") != std::string::npos;
    EXPECT_FALSE(straight && curly);
    // A key without a straight apostrophe forbids one in the text but leaves the typographic one
    // free, since Italian elides in places where French doesn't.
    if (row.key.find('\'') == std::string::npos) {
      EXPECT_FALSE(straight);
    } else if (straight || curly) {
      // Reached when the key has a straight apostrophe and the text has some apostrophe. The
      // listed rows must then use the typographic one and the others the straight one.
      EXPECT_EQ(curly, curly_for_straight.count(row.number) == 1);
      curly_for_straight_seen += curly ? 1 : 0;
    }
  }
  // A listed row whose text lost its apostrophe would slip past both branches above. The total
  // shows that each entry of the set still applies.
  EXPECT_EQ(curly_for_straight_seen, static_cast<int>(curly_for_straight.size()));
  // Both stand inside single-quoted strings of page scripts.
  EXPECT_EQ(At(641).value, "Riapre l’ultima scheda chiusa.");
  // A straight apostrophe here would end the script's string early and break the page's code.
  EXPECT_NE(At(431).value.find("l’altro"), std::string::npos);
}

TEST(ItalianTableTest, LetterCaseFollowsTheKey) {
  // The units "kB" and "B", and a sentence that begins with a word where the key has a symbol.
  const std::set<int> apart = {355, 890, 959};
  for (const Row& row : Italian()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    // The mark "¦" is skipped inside FirstLetterCase, so keys can be passed unchanged.
    int key_case = FirstLetterCase(row.key);
    // A relative time opens with its number in Italian ("{1} ora fa").
    if (key_case != 0 && !apart.count(row.number) && !StartsWith(row.value, "{1}")) {
      // A result of 0 for the text fails here, so a text may not open with a digit or sign where
      // its key opens with a letter, apart from the exceptions tested above.
      EXPECT_EQ(FirstLetterCase(row.value), key_case);
    }
  }
  // The loop sees no more than the first letter, so "Passo" would pass for a key in capitals.
  // These rows fix the capitals of the whole text.
  const std::map<int, std::string> capitals = {
      {492, "NOVITÀ"}, {662, "DI"}, {874, "PASSO"}, {954, "PASSO {1} DI {2}"}};
  for (const auto& [number, value] : capitals) EXPECT_EQ(At(number).value, value);
  // rfind with position 0 can match only at the start, which makes it a prefix test. Row 890 is
  // exempt from the case check, so its opening is stated here.
  EXPECT_EQ(At(890).value.rfind("Clic con ⌘", 0), 0u);
}

TEST(ItalianTableTest, KeysAndUnitsTakeTheirItalianNames) {
  translations::Table table = translations::Build("it");
  const std::vector<std::pair<std::string, std::string>> units = {{"o", "B"},
                                                                  {"Ko", "kB"},
                                                                  {"Mo", "MB"},
                                                                  {"Go", "GB"},
                                                                  {"dans {1} j", "tra {1} g"},
                                                                  {"{1} s restantes", "{1} s rimanenti"},
                                                                  {"{1} min restantes", "{1} min rimanenti"},
                                                                  {"min.", "min."}};
  // Units that stand alone are checked by lookup, since the expression below recognises them only
  // after a digit.
  for (const auto& [fr, it] : units) EXPECT_EQ(table.at(fr), it) << fr;
  // "5 Mo" matches, while "5 Modelli" doesn't, because of the word boundary. The Italian "o" after
  // a digit, as in "2 o 3", matches as well, so such wording can't be used in a text. In "{1} Mo"
  // the brace separates digit and unit, and the expression doesn't see it.
  static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go)\\b");
  for (const Row& row : Italian()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    const std::vector<std::pair<std::string, std::string>> names = {{"Maj+", "Maiusc+"},
                                                                    {"Entrée", "Invio"},
                                                                    {"Échap", "Esc"},
                                                                    {"échap", "esc"},
                                                                    {"Raccourci", "Scorciatoi"}};
    // The last pair uses stems: "Raccourci" also finds the plural, and "Scorciatoi" accepts
    // "Scorciatoia" and "Scorciatoie".
    for (const auto& [fr, it] : names) {
      EXPECT_EQ(v.find(fr), std::string::npos) << fr;
      if (row.key.find(fr) != std::string::npos) {
        EXPECT_NE(v.find(it), std::string::npos) << it;
      }
    }
    // The counts are compared for all rows, so a text can't add a shortcut that its key doesn't
    // have.
    EXPECT_EQ(Count(v, "Cmd"), Count(row.key, "Cmd"));
    EXPECT_FALSE(std::regex_search(v, french_unit));
  }
  // "Option" stays in one text and becomes "Opzione" in a later one.
  EXPECT_NE(At(410).value.find("(Option+Cmd+B)"), std::string::npos);
  // The bracketed shortcuts are fixed in full, because the loop counts "Cmd" but doesn't look at
  // the keys pressed with it.
  EXPECT_NE(At(1074).value.find("(Opzione+Cmd+L)"), std::string::npos);
}

TEST(ItalianTableTest, NamesOfProductsAndServicesStay) {
  // These names must occur exactly as often in the text as in the key. A translated or dropped
  // name lowers the count, and a name put in place of a pronoun raises it.
  const std::vector<std::string> names = {"Dorv Web",   "Dorv Zelto",       "macOS",     "iCloud",
                                          "Touch ID",   "Finder",           "Launchpad", "JavaScript",
                                          "Gatekeeper", "SHA-256",          "AES-256",   "Developer ID",
                                          ".rezuvid",   "coffre.dorvvault", "User-Agent"};
  for (const Row& row : Italian())
    for (const auto& name : names)
      EXPECT_EQ(Count(row.value, name), Count(row.key, name)) << "row " << row.number << ": " << name;
}

TEST(ItalianTableTest, TextsSpeakToTheUserInformally) {
  // No formal third person: no capitalised pronoun or possessive inside a sentence, no "vostro".
  static const std::regex formal(R"([^.!?:] (Lei|Suo|Sua|Suoi|Sue)\b|\b[Vv]ostr[aoie]\b)");
  // The expression needs a character other than . ! ? : before the blank, so "apri Sua" is caught
  // but "Fatto. Sua" isn't: there the capital merely opens a sentence. "Vostro" and its forms are
  // caught in any position.
  for (const Row& row : Italian())
    EXPECT_FALSE(std::regex_search(row.value, formal)) << "row " << row.number << ": " << row.value;
  // Two texts with their verb in the second person singular, as positive examples; the loop can
  // only show that formal words are absent.
  EXPECT_EQ(At(777).value, "Sei pronto");
  EXPECT_EQ(At(776).value, "Stai usando l’ultima versione");
}

TEST(ItalianTableTest, CommandsAreImperativesAndConfirmationsInfinitives) {
  // A question that opens with a French infinitive opens with the Italian one; other texts that
  // open with a French infinitive (menu items, buttons) open with an imperative.
  static const std::regex italian_infinitive("(are|ere|ire)$");
  // The match is on the last letters of the first word. "Ouvrir…" ends in its ellipsis and doesn't
  // match, so one-word keys of that shape are left out of this test.
  static const std::regex french_infinitive("(er|ir|re)$");
  // Asking for a capital leaves out the lower-case reasons for the authentication prompt, which
  // follow other rules and are listed below. The expression is static, so the lambda needs no
  // capture.
  const auto opens_with_infinitive = [](const std::string& key) {
    return FirstLetterCase(key) == 1 && std::regex_search(FirstWord(key), french_infinitive);
  };
  int questions = 0;
  for (const Row& row : Italian()) {
    if (!opens_with_infinitive(row.key)) continue;
    std::string it = FirstWord(row.value);
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    // French puts a blank before the question mark, so the key is tested with it; the Italian text
    // has none.
    if (EndsWith(row.key, " ?")) {
      ++questions;
      EXPECT_TRUE(std::regex_search(it, italian_infinitive));
    } else {
      // "Apri" or "Elimina" pass here. An ending in -are, -ere or -ire shows that the French
      // infinitive was carried over word for word.
      EXPECT_FALSE(std::regex_search(it, italian_infinitive));
    }
  }
  // If no key were recognised as a question, the infinitive branch would never run and the test
  // would pass without checking anything.
  EXPECT_GT(questions, 0);
  // The same condition is given to CountInData for the same language, and both counts must agree,
  // so no question may be missing from the rows walked above.
  EXPECT_EQ(questions, tabletext::CountInData("it", [&](const std::string& key, const std::string&) {
              return opens_with_infinitive(key) && EndsWith(key, " ?");
            }));
  // The reasons named by the system's authentication prompt, which fill "... per {1}.".
  const std::map<int, std::string> reasons = {
      {797, "mostra questo codice"},       {798, "mostra le tue password"},
      {813, "salva questa password"},      {834, "importare le tue password nella cassaforte"},
      {845, "modificare le tue password"}, {858, "compilare la password di questo sito"},
      {866, "usare questa password"},      {868, "verificare le tue password"}};
  for (const auto& [number, value] : reasons) EXPECT_EQ(At(number).value, value) << "row " << number;
  EXPECT_EQ(At(728).value, "Seleziona tutto");
  // A sentence that describes what a control does takes the third person, "Apre", where a command
  // would say "Apri".
  EXPECT_EQ(At(533).value, "Apre le Impostazioni.");
}

TEST(ItalianTableTest, RecurringTermsAreRenderedAlike) {
  // A term may leave out the third part, which then is an empty map: no row departs from the usual
  // word.
  struct Term {
    std::string french;                 // regular expression over the key, lower case
    std::string italian;                // part of the value, lower case
    std::map<int, std::string> others;  // rows that take another word, and that word
  };
  // Accented letters and the typographic apostrophe are written as alternatives, (ê|e), and not in
  // brackets. The expressions work byte by byte, and [êe] would match just one byte of the two
  // that make up "ê". Entries may overlap: a key with "dossier personnel" must satisfy both
  // "cartell" and "cartella home".
  const std::vector<Term> terms = {
      {"onglet", "sched"},
      {"favori", "preferit"},
      {"signets", "segnalibri"},
      {"coffre", "cassaforte"},
      {"trousseau", "portachiavi"},
      {"mots? de passe", "password"},
      {"historique", "cronologia"},
      {"surlign", "evidenzia"},
      {"fen(ê|e)tre", "finestr"},
      {"dossier", "cartell"},
      {"application", "app"},
      {"web apps?", "app web"},
      {"vue scind", "vista divisa"},
      {"navigateur", "browser"},
      {"synchronisation", "sincronizzazione"},
      {"tuile", "riquadr"},
      {"cadenas", "lucchetto"},
      {"service workers", "service worker"},
      {"corbeille", "cestino"},
      {"aper(ç|c)u", "anteprima"},
      {"dossier personnel", "cartella home"},
      {"réglages système", "impostazioni di sistema"},
      {"trousseau d('|’)accès", "accesso portachiavi"},
      {"barre d('|’)adresse", "barra degli indirizzi"},
      {"barre d('|’)outils", "barra degli strumenti"},
      {"page d('|’)accueil", "pagina iniziale"},
      {"en veille", "pausa"},
      {"réglages", "impostazioni"},
      {"préférences", "impostazioni", {{1073, "preferenze"}, {1085, "preferenze"}, {1087, "preferenze"}}},
      {"identifiant",
       "credenzial",
       {{312, "nome utente"}, {362, "identificatore"}, {901, "identificatore"}, {1110, "nome utente"}}},
      {"téléchargement",
       "download",
       {{365, "scaricata"}, {404, "scaricato"}, {734, "scarica"}, {1104, "scaricate"}, {1120, "scaricate"}}},
      {"supprim", "elimin", {{687, "rimuovi"}, {688, "rimuovi"}, {1059, "rimossa"}}},
      {"effac",
       "cancell",
       {{128, "eliminate"},
        {826, "eliminate"},
        {831, "eliminate"},
        {944, "eliminate"},
        {947, "eliminate"},
        {400, "svuotalo per eliminarlo"},
        {237, "svuota"}}},
      {"récupér", "ripristin", {{226, "recuperabili"}, {322, "recuperabili"}, {1049, "recuperare"}}},
  };
  // Each expression is compiled once, in the order of the terms, so index i means the same entry
  // in both vectors. Compiling inside the row loop would repeat that costly work for each row.
  std::vector<std::regex> french;
  for (const Term& term : terms) french.emplace_back(term.french);
  for (const Row& row : Italian()) {
    std::string key = Lower(row.key), value = Lower(row.value);
    for (size_t i = 0; i < terms.size(); ++i) {
      if (!std::regex_search(key, french[i])) continue;
      auto other = terms[i].others.find(row.number);
      // A row's own word replaces the usual one instead of joining it: row 1073 must contain
      // "preferenze", and "impostazioni" alone wouldn't do. An entry for a row whose key doesn't
      // match the French is never consulted.
      std::string expected = other != terms[i].others.end() ? other->second : terms[i].italian;
      EXPECT_NE(value.find(expected), std::string::npos)
          << "row " << row.number << ": \"" << terms[i].french << "\" in " << row.key << " -> " << row.value;
    }
  }
  // The names of the browser's menus and of the sections of its settings.
  const std::map<int, std::string> names = {{292, "File"},
                                            {883, "Modifica"},
                                            {591, "Visualizza"},
                                            {304, "Cronologia"},
                                            {271, "Preferiti"},
                                            {232, "Sviluppo"},
                                            {281, "Finestra"},
                                            {44, "Aiuto"},
                                            {300, "Generali"},
                                            {57, "Aspetto"},
                                            {171, "Privacy"},
                                            {710, "Sicurezza"},
                                            {98, "Avanzate"},
                                            {1001, "Siti web"},
                                            {600, "Esci"},
                                            {518, "Nuova scheda"},
                                            {229, "Stacca la scheda"},
                                            {884, "Fissa la scheda"},
                                            {1033, "App web"}};
  // Labels are compared whole, since the loop above is content with a part: "Preferiti" must be
  // the entire text of row 271.
  for (const auto& [number, value] : names) EXPECT_EQ(At(number).value, value) << "row " << number;
}

TEST(ItalianTableTest, CountedTextsAgreeWithTheirNumber) {
  // A saved login is "credenziali" in both numbers: singular and plural keys share a text.
  const std::vector<std::pair<int, int>> same = {{801, 802}, {823, 828}, {824, 829}, {825, 830}, {826, 831},
                                                 {827, 832}, {908, 909}, {912, 913}, {921, 922}, {943, 946},
                                                 {944, 947}, {945, 948}, {442, 443}, {473, 483}};
  // Editing one row of such a pair without the other fails here, which keeps the singular and
  // plural keys in step.
  for (const auto& [a, b] : same) EXPECT_EQ(At(a).value, At(b).value) << a << " and " << b;
  // Other nouns agree with the number of their key.
  const std::vector<std::pair<int, int>> differ = {
      {854, 856}, {855, 857}, {860, 861}, {886, 887}, {917, 918}, {919, 920}, {934, 935}, {937, 938},
      {939, 941}, {940, 942}, {951, 952}, {923, 924}, {925, 926}, {927, 928}, {929, 930}};
  // Inequality catches a plural text copied into the singular row, or the reverse. It doesn't say
  // which form is right.
  for (const auto& [a, b] : differ) EXPECT_NE(At(a).value, At(b).value) << a << " and " << b;
  // The participles put after a count and a noun have one plural text.
  const std::map<int, std::string> participles = {
      {799, "aggiunti"},  {808, "creati"},    {812, "già presenti"}, {833, "ignorati"}, {844, "aggiornati"},
      {815, "esportati"}, {816, "esportati"}, {817, "esportati"},    {818, "esportati"}};
  // The rows for added, created, skipped and other items stay masculine plural whatever the count
  // is, because the same text follows all numbers.
  for (const auto& [number, value] : participles) EXPECT_EQ(At(number).value, value) << "row " << number;
  // The number comes first in the relative times.
  EXPECT_EQ(At(929).value, "{1} minuto fa");
  // Together with the row above it shows the agreement, "minuto" and "minuti", which the
  // inequality check alone doesn't spell out.
  EXPECT_EQ(At(930).value, "{1} minuti fa");
}

// Runs each lookup with Italian as the app's language and a temporary home. googletest builds a
// new fixture for each test, so the two tests below share no fixture object.
class ItalianLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the language is set, so that lookups start from the Italian choice
    // and not from what an earlier test left in Loc.
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "it";
  }
  // Loc's state outlives the fixture, so it is reset again for the tests that run later in the
  // same process.
  void TearDown() override { Loc::testing::Reset(); }

  // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
  // settings access and both resets.
  testsupport::TempHome home_;
};

TEST_F(ItalianLookupTest, TextsKeepTheBlanksTheCodeJoinsThemWith) {
  // If another language were active, all the comparisons would fail for the same reason; ASSERT
  // stops with that one message.
  ASSERT_EQ(Loc::Lang(), "it");
  // The blanks at the edges are part of both key and text: "Vers " gives "A ", and losing the
  // blank would glue the next piece to it. "Dossier" and "dossier" are asked for without any mark
  // and still give texts that differ in case.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Visite guidée de ", "Tour di "},
      {"Vers ", "A "},
      {"Version ", "Versione "},
      {"Suggestions ", "Suggerimenti "},
      {" sur ", " di "},
      {"SUR", "DI"},
      {" o", " B"},
      {"Dossier", "Cartella"},
      {"dossier", "cartella"},
      {"Favoris", "Preferiti"},
      {"favoris", "preferiti"},
      {"Mot de passe de la session", "Password della sessione"},
      {"mot de passe de la session", "password della sessione"},
      {"Vérification… ", "Verifica in corso… "},
      {"Échec (HTTP ", "Non riuscito (HTTP "},
      {" Ouvrez un PDF pour voir cette barre d'outils.",
       " Apri un PDF per vedere questa barra degli strumenti."},
      {"Téléchargement", "Scarica"},
      {"Taille réelle (100 %)", "Dimensione reale (100 %)"},
  };
  // The brackets in the message make leading and trailing blanks of a failing key visible.
  for (const auto& [fr, it] : cases) EXPECT_EQ(Loc::T(fr), it) << "[" << fr << "]";
  // F looks up the text first and then fills the placeholder, so "Ancora {1} secondi" becomes
  // "Ancora 12 secondi".
  EXPECT_EQ(Loc::F("Il reste {1} secondes", "12"), "Ancora 12 secondi");
  // Arguments follow the placeholder numbers: "3" goes to {1} and "12" to {2}.
  EXPECT_EQ(Loc::F("ÉTAPE {1} SUR {2}", "3", "12"), "PASSO 3 DI 12");
  // The key is the singular one, yet the noun stays plural, because "credenziali" serves for one
  // saved login as well.
  EXPECT_EQ(Loc::F("Supprimer {1} identifiant ?", "1"), "Eliminare 1 credenziali?");
  // The argument is translated by T before F inserts it; passing the French phrase directly would
  // leave it in the middle of the Italian sentence.
  EXPECT_EQ(
      Loc::F("Entrez le mot de passe de votre session Mac pour {1}.",
             Loc::T("importer vos mots de passe dans le coffre")),
      "Inserisci la password della tua sessione per importare le tue password nella cassaforte.");
}

TEST_F(ItalianLookupTest, PagesTakeTheTextsInTheirScripts) {
  // The pages hold texts between quotes or tags. " jours" and " jour" stand side by side in one
  // expression and must each get their own form, while names, operators and arguments such as 'a'
  // and cur stay untouched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x=(left>1?' jours':' jour');", "x=(left>1?' giorni':' giorno');"},
      {"D.length+(D.length>1?' surlignages':' surlignage')",
       "D.length+(D.length>1?' evidenziazioni':' evidenziazione')"},
      {"S.sleeping+' onglet(s) en veille actuellement.'", "S.sleeping+' scheda/e in pausa al momento.'"},
      {"<a href='x'>Continuer en HTTP</a>", "<a href='x'>Continua con HTTP</a>"},
      {"h.textContent='Rouvre le dernier onglet fermé.';", "h.textContent='Riapre l’ultima scheda chiusa.';"},
      {"spOpt('a',cur,'Demander')", "spOpt('a',cur,'Chiedi')"},
      {"<b>Supprimés</b>", "<b>Eliminato</b>"},
  };
  // The whole string is compared, so a change to the markup or script around a text fails as
  // surely as a wrong translation.
  for (const auto& [page, expected] : cases) EXPECT_EQ(Loc::Page(page), expected) << page;
}

}  // namespace
