// The Polish table's own rules: typography, the informal "Ty" with capitalised pronouns, the
// imperative of commands, names, keyboard keys, units, fragments, counts and the recurring terms.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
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
using tabletext::Replace;

using translations::Row;

// The Polish rows that nearly every test below walks. The tests also address rows by number
// through At, so the order of this list matters as much as its content.
const std::vector<Row>& Polish() { return translations::Rows("pl"); }

// Row numbers count from one, so At(107) reads element 106. The index is not range checked: a
// number of 0, or one past the end of the table, is undefined behaviour and not a failed
// expectation.
const Row& At(int number) { return Polish()[number - 1]; }

// The key as a reader sees it: without the case mark, the outer blanks and the entities.
std::string Plain(std::string key) {
  // The mark takes two bytes in UTF-8, hence the size of the string and not 1. It is taken off
  // only at the very start, so this step must come before the blanks are trimmed.
  if (StartsWith(key, "¦")) key = key.substr(std::string("¦").size());
  // The entities become letters so that the tests on first and last characters see "é" or "…" and
  // not the "&" or ";" of the markup. A key that ends in "&hellip;" can then be compared with a
  // value that ends in "…".
  key = Replace(key, "&eacute;", "é");
  key = Replace(key, "&egrave;", "è");
  key = Replace(key, "&hellip;", "…");
  // Only the plain blank is trimmed. For "  ab " a is 2 and the last other character is at 3, so
  // two bytes are kept. A key of blanks alone has no such character, and the test for npos keeps
  // substr from throwing.
  size_t a = key.find_first_not_of(' ');
  return a == std::string::npos ? "" : key.substr(a, key.find_last_not_of(' ') - a + 1);
}

// In the default C locale tolower changes A to Z alone, so accented letters, which take two bytes
// here, go through the pairs below. The cast to unsigned char is needed because tolower is
// undefined for negative values. An accented capital without a pair, such as "Ç", stays as it is.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::vector<std::pair<std::string, std::string>> accented = {
      {"É", "é"}, {"È", "è"}, {"À", "à"}, {"Ê", "ê"}, {"Ś", "ś"}, {"Ł", "ł"}, {"Ż", "ż"},
      {"Ź", "ź"}, {"Ó", "ó"}, {"Ą", "ą"}, {"Ę", "ę"}, {"Ć", "ć"}, {"Ń", "ń"}};
  for (const auto& [upper, lower] : accented) s = Replace(s, upper, lower);
  return s;
}

// The first character of a UTF-8 text.
std::string FirstChar(const std::string& s) {
  if (s.empty()) return "";
  // The lead byte tells the length: "é" starts with 0xC3 and gives 2, "…" starts with 0xE2 and
  // gives 3. The bytes that follow are not checked, and substr stops at the end of a text that is
  // cut short.
  unsigned char lead = static_cast<unsigned char>(s[0]);
  size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return s.substr(0, len);
}

// Steps back over the continuation bytes, those of the form 10xxxxxx, until at stands just after a
// lead byte. For "a…", four bytes long, at goes from 4 to 2 and the text from byte 1 on is "…". An
// empty text gives an empty string.
std::string LastChar(const std::string& s) {
  size_t at = s.size();
  while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80) --at;
  return at > 0 ? s.substr(at - 1) : "";
}

// Both lists hold the French capitals and small letters as well as the Polish ones, because the
// tests ask about the keys too. A digit, a sign or a letter missing from the lists is neither
// upper nor lower.
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÀÂÊÎÔÛÇĄĆĘŁŃÓŚŹŻ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyzéèàâêîôûçąćęłńóśźż";

// The search is for a substring, so ch has to be a single character as FirstChar returns it.
// Without the test for empty, find("") would return 0 and an empty text would count as a capital,
// and in IsLower as a small letter.
bool IsUpper(const std::string& ch) { return !ch.empty() && kUpper.find(ch) != std::string::npos; }
bool IsLower(const std::string& ch) { return !ch.empty() && kLower.find(ch) != std::string::npos; }

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t at = 0; at < s.size();) {
    std::string ch = FirstChar(s.substr(at));
    out.push_back(ch);
    // FirstChar returns at least one byte for a text that is not empty, so the loop moves forward
    // even over malformed UTF-8.
    at += ch.size();
  }
  return out;
}

// The words of a text, split at blanks, ASCII signs and the typographic signs of the tables.
std::vector<std::string> Words(std::string s) {
  // The signs must go first, because the loop below takes each byte from 0x80 up as part of a
  // word. Without this step "„Plik”" would be one word with its quotation marks on. A new
  // typographic sign in the tables has to be added here too.
  for (const char* sign : {"„", "”", "…", "—", "−", "·", "×", "✓", "☆", "‹", "⌘", "⇧", "↵", "↑", "↓", "’"})
    s = Replace(s, sign, " ");
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    // Letters outside ASCII are kept whole by their high bytes, so "hasło" is one word. Digits
    // belong to words, while hyphens and other ASCII signs split them: "AES-256" gives "AES" and
    // "256".
    if (u >= 0x80 || std::isalnum(u)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // A word that ends the text has no sign after it to close it, so it is added here.
  if (!word.empty()) words.push_back(word);
  return words;
}

TEST(PolishTableTest, EveryRowHasATextOfItsOwnThatDiffersFromItsKey) {
  // The size is checked first because a table with rows missing would pass the loop below without
  // a complaint.
  ASSERT_EQ(Polish().size(), static_cast<size_t>(translations::kRowCount));
  for (const Row& row : Polish()) {
    EXPECT_FALSE(row.value.empty()) << "row " << row.number;
    // A value equal to its key would leave the French text on screen, so even a row made mostly of
    // names must differ somewhere.
    EXPECT_NE(row.value, row.key) << "row " << row.number;
  }
}

TEST(PolishTableTest, TextsSharedByRowsAreTheOnesTheDataShares) {
  // The texts that serve more than one row, and how many rows they serve.
  const auto shared = [](const std::vector<std::string>& values) {
    std::map<std::string, int> by_text;
    for (const std::string& value : values) ++by_text[value];
    // The pair starts at zero and zero. For the values a, a, b, c, c, c it ends as 2 and 5: two
    // texts are shared, and together they serve five rows.
    std::pair<int, int> texts_and_rows;
    for (const auto& [text, rows] : by_text)
      if (rows > 1) {
        ++texts_and_rows.first;
        texts_and_rows.second += rows;
      }
    return texts_and_rows;
  };
  std::vector<std::string> table, data;
  for (const Row& row : Polish()) table.push_back(row.value);
  for (const tabletext::DataRow& row : tabletext::DataRows("pl")) data.push_back(row.value);
  EXPECT_GT(shared(table).first, 0);
  // Only the two totals are compared, so a change that shares one text less and another more, over
  // equally many rows, goes unseen. The check above for more than zero keeps two empty lists from
  // passing as equal.
  EXPECT_EQ(shared(table), shared(data));
  // Texts that differ only by a French spelling or a synonym share one Polish text.
  for (auto [a, b] : std::vector<std::pair<int, int>>{
           {107, 108}, {160, 161}, {195, 235}, {238, 964}, {384, 754}, {395, 397}, {417, 676}, {778, 779}})
    EXPECT_EQ(At(a).value, At(b).value) << a << " and " << b;
}

TEST(PolishTableTest, QuotationMarksAreLowAndHighWithoutInnerBlanks) {
  for (const Row& row : Polish()) {
    const std::string& v = row.value;
    // The trace adds the row's number and text to each failure inside the loop body, which is why
    // the expectations below carry no message of their own.
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    EXPECT_EQ(v.find("«"), std::string::npos);
    EXPECT_EQ(v.find("»"), std::string::npos);
    // Opening and closing marks are counted apart because a quotation can be split over two rows,
    // with a name written between them. Row 409 only opens one and row 869 only closes one, so a
    // check for pairs within a row would fail on both.
    EXPECT_EQ(Count(v, "„"), Count(row.key, "«"));
    EXPECT_EQ(Count(v, "”"), Count(row.key, "»"));
    EXPECT_EQ(v.find("„ "), std::string::npos);
    EXPECT_EQ(v.find(" ”"), std::string::npos);
    if (EndsWith(row.key, "«")) {
      EXPECT_TRUE(EndsWith(v, "„"));
    }
    if (StartsWith(row.key, "»")) {
      EXPECT_TRUE(StartsWith(v, "”"));
    }
  }
  EXPECT_EQ(At(409).value, "Plik „");
  EXPECT_EQ(At(869).value, "” jest uzupełniany z:");
}

TEST(PolishTableTest, NoApostropheButTheOneOfIphone) {
  for (const Row& row : Polish()) {
    EXPECT_EQ(row.value.find('\''), std::string::npos) << "row " << row.number;
    // Polish sets an apostrophe before the ending of a foreign name whose last letter is silent,
    // as in "iPhone’a". Any other row that comes to need such a form must be added to this
    // condition.
    EXPECT_EQ(Count(row.value, "’"), row.number == 667 ? 1u : 0u)
        << "row " << row.number << ": " << row.value;
  }
  EXPECT_NE(At(667).value.find("iPhone’a"), std::string::npos);
}

TEST(PolishTableTest, NoBlankBeforePunctuationAndSignsStayAsInTheKey) {
  for (const Row& row : Polish()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    for (const char* bad : {" :", " ;", " ?", " !", "..."}) EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    // Signs are counted in the plain key, since the raw one may write "…" as an entity. The value
    // is not trimmed: where a key ends in a dash and a blank, a value that kept that blank would
    // count one " — " too many. Counting "—" with and without its blanks catches a dash that lost
    // one of them.
    const std::string key = Plain(row.key);
    // The em dash and the minus keep their blanks; key symbols, "×", "%" and menu paths stay.
    for (const char* sign :
         {" — ", " − ", "—", "−", "…", "⌘", "⇧", "↵", "↑", "↓", "✓", "☆", "‹", "·", "×", "%", " > "})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
    if (EndsWith(key, "…")) {
      EXPECT_TRUE(EndsWith(v, "…"));
    }
    // No invisible characters: no-break, narrow, thin or zero-width spaces.
    for (const char* invisible :
         {"\u00a0", "\u202f", "\u2009", "\u2007", "\u200b", "\u200c", "\u200d", "\u2060", "\ufeff"})
      EXPECT_EQ(v.find(invisible), std::string::npos);
  }
}

TEST(PolishTableTest, EntitiesBecomePlainLettersButTheLineBreakOfAPlaceholder) {
  static const std::regex entity("&[a-z]+;|&#[0-9]+;");
  for (const Row& row : Polish()) {
    // The line break is the one entity allowed, as in row 11 where it parts two lines, so it is
    // removed before the search. The pattern knows names in small letters and decimal numbers; a
    // hexadecimal entity would not be found.
    std::string rest = Replace(row.value, "&#10;", "");
    EXPECT_FALSE(std::regex_search(rest, entity)) << "row " << row.number << ": " << row.value;
  }
  const std::map<int, std::string> cases = {
      {14, "AES-256, chronione przez Touch ID lub hasło Twojej sesji. Blokada po"},
      {11, "1. Otwieram…&#10;2. Klikam…"},
      {160, "Kod weryfikacyjny"},
      {298, "Wygeneruj silne hasło"},
      {807, "klucz lub otpauth://… (opcjonalnie)"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(At(number).value, text) << "row " << number;
}

TEST(PolishTableTest, FirstLetterFollowsTheKeyBarUnitsAndMovedSentenceStarts) {
  // "Ko" gives "kB" and "o" gives "B"; two texts begin where the key's "iCloud Drive" does not;
  // "votre navigateur" opens with the capitalised possessive.
  const std::set<int> exceptions = {355, 821, 822, 867, 959};
  std::set<int> differing;
  for (const Row& row : Polish()) {
    // Only the first character after the case mark and the outer blanks is compared, and a row
    // counts only when both sides begin with a letter. Row 355 differs because the capital of "Ko"
    // meets the small letter of "kB"; a text that opens with "{1}" is passed over.
    std::string k = FirstChar(Plain(row.key));
    std::string v = FirstChar(Plain(row.value));
    if ((IsUpper(k) || IsLower(k)) && (IsUpper(v) || IsLower(v)) && IsUpper(k) != IsUpper(v))
      differing.insert(row.number);
  }
  // The sets must be equal, so this fails both when a new row differs and when a listed one no
  // longer does. A corrected row has to leave the list as well.
  EXPECT_EQ(differing, exceptions);
  // Keys written in capitals have texts in capitals.
  for (int number : {492, 662, 874, 954})
    for (const std::string& ch : Chars(At(number).value))
      EXPECT_FALSE(IsLower(ch)) << "row " << number << ": " << At(number).value;
  EXPECT_EQ(At(954).value, "KROK {1} Z {2}");
}

TEST(PolishTableTest, ThePersonAddressedIsTyWithCapitalisedPronouns) {
  const std::set<std::string> pronouns = {"Twój",  "Twoja",  "Twoje",  "Twojego", "Twojej", "Twoją",
                                          "Twoim", "Twoich", "Twoimi", "Twojemu", "Ty",     "Tobą",
                                          "Tobie", "Ciebie", "Cię",    "Ci"};
  // The small forms are derived from the list, so a new pronoun is covered in both spellings at
  // once. Matching is by spelling alone: the Polish word "ci" in the sense of "these" would fail
  // here as well as the pronoun.
  std::set<std::string> lower;
  for (const std::string& p : pronouns) lower.insert(Lower(p));
  const auto addressed = [&](const std::string& value) {
    int here = 0;
    for (const std::string& word : Words(value)) here += pronouns.count(word) ? 1 : 0;
    return here;
  };
  int occurrences = 0, texts = 0;
  for (const Row& row : Polish()) {
    for (const std::string& word : Words(row.value)) {
      EXPECT_EQ(lower.count(word), 0u) << "row " << row.number << ": " << row.value;
      // Never the formal address.
      for (const char* formal : {"Pan", "Pani", "Państwo", "Pana", "Panu", "Panią", "Państwa"})
        EXPECT_NE(word, formal) << "row " << row.number << ": " << row.value;
    }
    // Occurrences and texts are two measures. A value that holds "Twoje" twice adds 2 to the first
    // and 1 to the second, so a pronoun lost from a text that has another one still shows in the
    // comparison with the data.
    occurrences += addressed(row.value);
    if (addressed(row.value) > 0) ++texts;
  }
  int in_data = 0;
  for (const tabletext::DataRow& row : tabletext::DataRows("pl")) in_data += addressed(row.value);
  EXPECT_GT(texts, 0);
  EXPECT_EQ(occurrences, in_data);
  EXPECT_EQ(texts, tabletext::CountInData("pl", [&](const std::string&, const std::string& value) {
              return addressed(value) > 0;
            }));
  // The reflexive possessive stays small; the addressee is masculine where Polish marks it.
  EXPECT_NE(At(893).value.find("swojej sesji"), std::string::npos);
  EXPECT_NE(At(185).value.find("zostaniesz wylogowany"), std::string::npos);
  EXPECT_NE(At(497).value.find("Ty rozpocząłeś"), std::string::npos);
  EXPECT_NE(At(678).value.find("wybrałeś"), std::string::npos);
  EXPECT_EQ(At(777).value, "Jesteś gotowy");
}

TEST(PolishTableTest, CommandsTakeTheImperativeAndYesNoQuestionsThePerfectiveInfinitive) {
  const std::map<int, std::string> menus = {{292, "Plik"},         {883, "Edytuj"},
                                            {591, "Widok"},        {304, "Historia"},
                                            {271, "Ulubione"},     {281, "Okno"},
                                            {44, "Pomoc"},         {232, "Programowanie"},
                                            {288, "Zamknij okno"}, {329, "Importuj z innej przeglądarki…"},
                                            {518, "Nowa karta"},   {534, "Otwiera nową kartę."},
                                            {586, "Ustawienia"}};
  for (const auto& [number, text] : menus) EXPECT_EQ(At(number).value, text) << "row " << number;

  // A question asked with a French infinitive: "Enregistrer le mot de passe ?" -> "Zapisać hasło?".
  static const std::regex infinitive_question("^[A-ZÉ][a-zéè]+(er|ir|re) .* \\?$");
  int questions = 0;
  for (const Row& row : Polish()) {
    // The whole key must match: a capitalised infinitive, a blank, more words, then a blank and
    // "?". "Supprimer ?" alone does not match, because the pattern wants one blank after the verb
    // and another before the question mark.
    if (!std::regex_match(row.key, infinitive_question)) continue;
    ++questions;
    bool infinitive = false;
    // Most Polish infinitives end in "ć", and one such word anywhere in the text is enough. The
    // check cannot tell a verb from a noun such as "pamięć", nor the perfective from the
    // imperfective, so those still need a reader.
    for (const std::string& word : Words(row.value)) infinitive = infinitive || EndsWith(word, "ć");
    EXPECT_TRUE(infinitive) << "row " << row.number << ": " << row.value;
    EXPECT_TRUE(EndsWith(row.value, "?")) << "row " << row.number;
  }
  // If the pattern stopped matching anything, the loop would check no row and both counts would
  // agree at zero. This line turns that into a failure.
  EXPECT_GT(questions, 0);
  EXPECT_EQ(questions, tabletext::CountInData("pl", [](const std::string& key, const std::string&) {
              return std::regex_match(key, infinitive_question);
            }));
  // The reasons that fill "{1}" of "Entrez le mot de passe de votre session Mac pour {1}." are infinitives.
  for (int number : {797, 798, 813, 834, 845, 858, 866, 868})
    EXPECT_TRUE(EndsWith(Words(At(number).value)[0], "ć")) << "row " << number << ": " << At(number).value;
  // A French imperative takes the singular imperative.
  for (const Row& row : Polish()) {
    // The raw key is tested, so one that has a blank or the case mark before the verb is not
    // covered.
    if (StartsWith(row.key, "Choisissez")) {
      EXPECT_TRUE(StartsWith(row.value, "Wybierz")) << "row " << row.number;
    }
  }
}

TEST(PolishTableTest, ProductNamesStandUndeclinedAndOtherNamesTakePolishForms) {
  for (const Row& row : Polish()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    for (const char* name : {"Dorv Web", "Dorv Zelto", "Touch ID", "Gatekeeper", "Developer ID", "JavaScript",
                             "LibreOffice", "Have I Been Pwned", "SHA-256", "SHA-1", "AES-256", "UTF-8",
                             "HEIC", "JPEG", "PNG", "JSON", "HTML", "CSV", "iCloud"})
      EXPECT_EQ(Count(row.value, name), Count(row.key, name)) << name;
    for (const std::string& word : Words(row.value)) {
      // The count above would still find "Dorv Web" inside a declined "Dorv Webu". Looking at
      // whole words closes that gap: a word that begins with "Web" must be exactly "Web". The same
      // holds for "Zelto" below, where the stem "Zelt" also catches a changed last vowel.
      EXPECT_FALSE(StartsWith(word, "Web") && word != "Web") << word;
      EXPECT_FALSE(StartsWith(word, "Zelt") && word != "Zelto") << word;
    }
    // The Finder is declined; "Mac" is declined too, or follows a form of "komputer".
    if (row.key.find("Finder") != std::string::npos) {
      EXPECT_TRUE(row.value.find("Finderze") != std::string::npos ||
                  row.value.find("Findera") != std::string::npos);
    }
  }
  for (int number : {275, 1075, 1102})
    EXPECT_TRUE(std::regex_search(At(number).value, std::regex("komputer[a-z]+ Mac"))) << "row " << number;
  EXPECT_NE(At(275).value.find("Twoimi komputerami Mac"), std::string::npos);
  EXPECT_NE(At(435).value.find("na tym komputerze Mac"), std::string::npos);
  EXPECT_NE(At(573).value.find("Excela"), std::string::npos);
  EXPECT_NE(At(667).value.find("iPada"), std::string::npos);
  EXPECT_EQ(At(170).value, "Zgodny z Safari, Chrome, Firefox, Edge…");
}

TEST(PolishTableTest, PlacesOfTheSystemTakeTheirPolishNames) {
  for (const Row& row : Polish()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    const std::string& k = row.key;
    const std::string& v = row.value;
    // Each rule below is set off by a French term in the key and expects a given Polish form,
    // often an inflected one: here the locative after "w". A new row that needs another case of
    // the same name will fail until its form is allowed.
    if (k.find("Réglages Système") != std::string::npos) {
      EXPECT_NE(v.find("Ustawieniach systemowych"), std::string::npos);
    }
    if (k.find("Trousseau iCloud") != std::string::npos) {
      EXPECT_TRUE(std::regex_search(v, std::regex("łańcuch[a-z]* kluczy iCloud")));
    }
    // The straight and the curly apostrophe are different bytes, so the two spellings of the key
    // are tried one by one.
    if (k.find("Trousseau d'accès") != std::string::npos ||
        k.find("Trousseau d’accès") != std::string::npos) {
      EXPECT_NE(v.find("Dostępu do łańcucha kluczy"), std::string::npos);
    }
    if (k.find("corbeille") != std::string::npos) {
      EXPECT_NE(v.find("Kosza"), std::string::npos);
    }
    if (k.find("presse-papiers") != std::string::npos) {
      EXPECT_NE(v.find("ze schowka"), std::string::npos);
    }
    if (k.find("Aperçu") != std::string::npos) {
      EXPECT_NE(v.find("Podgląd"), std::string::npos);
    }
    if (k.find("dossier personnel") != std::string::npos) {
      EXPECT_NE(v.find("w folderze domowym"), std::string::npos);
    }
    if (k.find("dossier Applications") != std::string::npos) {
      EXPECT_NE(v.find(row.number > 900 ? "Programy" : "z folderu Aplikacje"), std::string::npos);
    }
    for (const char* french : {"Préférences", "Réglages"})
      if (k.find(french) != std::string::npos) {
        // The stem stops before the letter that changes, so that "Ustawienia", "Ustawieniach" and
        // "ustawień" all pass.
        EXPECT_NE(Lower(v).find("ustawie"), std::string::npos);
      }
  }
  EXPECT_EQ(At(366).value, "Historia nie jest zapisywana (Ustawienia > Prywatność).");
  EXPECT_NE(At(1087).value.find("w Ustawienia > Witryny > Powiadomienia"), std::string::npos);
  EXPECT_TRUE(StartsWith(At(997).value, "W Ustawieniach > Prywatność"));
}

TEST(PolishTableTest, KeyboardNamesAreThoseOfTheMacKeyboard) {
  for (const Row& row : Polish()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    const std::string& k = row.key;
    const std::string& v = row.value;
    for (const char* french : {"Maj+", "Entrée", "Échap", "échap"})
      EXPECT_EQ(v.find(french), std::string::npos);
    // The number of key names must agree, not only their presence, so a shortcut dropped from a
    // text that names two is noticed. "Esc" and "esc" are counted apart and follow the letter case
    // of the French name.
    EXPECT_EQ(Count(v, "Shift+"), Count(k, "Maj+"));
    EXPECT_EQ(Count(v, "Return"), Count(k, "Entrée"));
    EXPECT_EQ(Count(v, "Esc"), Count(k, "Échap"));
    EXPECT_EQ(Count(v, "esc"), Count(k, "échap"));
    EXPECT_EQ(Count(v, "Cmd+"), Count(k, "Cmd+"));
  }
  EXPECT_NE(At(410).value.find("(Option+Cmd+B)"), std::string::npos);
  EXPECT_NE(At(1074).value.find("(Opcja+Cmd+L)"), std::string::npos);
  EXPECT_NE(At(43).value.find("⌘ 0"), std::string::npos);
}

TEST(PolishTableTest, UnitsOfBytesAndTime) {
  const std::map<int, std::string> units = {{959, "B"},
                                            {355, "kB"},
                                            {463, "MB"},
                                            {299, "GB"},
                                            {843, "min"},
                                            {916, "za {1} d"},
                                            {897, "Jeszcze {1} godz."},
                                            {898, "Jeszcze {1} min"},
                                            {899, "Jeszcze {1} s"},
                                            {957, "pozostało {1} s"},
                                            {958, "pozostało {1} min"},
                                            {925, "{1} godz. temu"},
                                            {931, "{1} mies. temu"},
                                            {932, "{1} tyg. temu"}};
  for (const auto& [number, text] : units) EXPECT_EQ(At(number).value, text) << "row " << number;
  // Needs a digit before the unit, and the word boundary keeps "3 okna" from matching on its "o".
  // In "{1} j" a brace stands before the blank, so this pattern does not see it; texts with a
  // placeholder are pinned by the list above.
  static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go|j)\\b");
  for (const Row& row : Polish())
    EXPECT_FALSE(std::regex_search(row.value, french_unit)) << "row " << row.number << ": " << row.value;
  EXPECT_NE(At(127).value.find("400 MB"), std::string::npos);
  EXPECT_NE(At(716).value.find("(100 %)"), std::string::npos);
  EXPECT_NE(At(966).value.find("1280 × 800"), std::string::npos);

  // The lookup keeps the blank that the code writes before a unit.
  translations::Table table = translations::Build("pl");
  // The table is asked for the bare unit, and at() throws if the key is missing, which fails the
  // test. The lookup test further down asks for " o" and expects " B", blank included.
  EXPECT_EQ(table.at("o"), "B");
  EXPECT_EQ(table.at("Ko"), "kB");
}

TEST(PolishTableTest, FragmentsKeepTheMarksAtTheirEdges) {
  // Two abbreviations lose or gain a full stop, one fragment gains a colon, and one quoted
  // name moves to the end; counts written "{1}" are not marks.
  const std::set<int> exceptions = {334, 843, 897, 1038};
  const std::string marks = ".,:;?!…()—-+\"[]/„”";
  // Turns the French quotation marks of the key into the Polish ones, so that a translated
  // quotation is not taken for a changed mark. It is applied to the key alone.
  auto convert = [](std::string c) { return c == "«" ? std::string("„") : c == "»" ? std::string("”") : c; };
  auto is_mark = [&](const std::string& c) { return !c.empty() && marks.find(c) != std::string::npos; };
  std::set<int> differing;
  for (const Row& row : Polish()) {
    // Plain takes the outer blanks off, so the mark next to a blank is the one compared: a key
    // "Profil « " ends in "«", which converts to "„". A row differs only when a mark stands on at
    // least one side; two different letters are expected and ignored.
    std::string k = Plain(row.key), v = Plain(row.value);
    std::string kf = convert(FirstChar(k)), vf = FirstChar(v), kl = convert(LastChar(k)), vl = LastChar(v);
    if (((is_mark(kf) || is_mark(vf)) && kf != vf) || ((is_mark(kl) || is_mark(vl)) && kl != vl))
      differing.insert(row.number);
  }
  EXPECT_EQ(differing, exceptions);
  const std::map<int, std::string> cases = {
      {419, "Pobieranie nie powiodło się (błąd"},
      {336, "Nie można użyć klucza sejfu w łańcuchu kluczy (kod"},
      {146,
       "Wybierz Dorv Web w Ustawieniach systemowych > Biurko i Dock > Domyślna przeglądarka internetowa. "
       "(Kod"},
      {62, "Zatrzymano —"},
      {1092, " zakreśleń"},
      {1093, " zakreślenie"},
      {1051, " Otwórz plik PDF, aby zobaczyć ten przycisk na pasku adresu."},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(At(number).value, text) << "row " << number;
}

// A key has one text whatever number fills "{1}", but a Polish noun changes its form after 1,
// after 2 to 4 and after 5. "dodano ulubionych: {1}" avoids the agreement by putting the number
// last; a text such as "{1} lat temu" fits only part of the numbers.
TEST(PolishTableTest, CountsUseFormsThatFitTheNumbersTheyMeet) {
  const std::map<int, std::string> cases = {
      // One word that fits every count.
      {928, "{1} dni temu"},
      // The count outside the agreement: one text for the singular and the plural key.
      {939, "dodano ulubionych: {1}"},
      {941, "dodano ulubionych: {1}"},
      {937, "utworzono folderów: {1}"},
      {938, "utworzono folderów: {1}"},
      {953, "pobierania w toku: {1}"},
      {944, "Usunięto dane logowania ({1})."},
      {947, "Usunięto dane logowania ({1})."},
      {949, "wyciekłe hasła ({1}): zobacz „Bezpieczeństwo”."},
      // The form that follows five, and the form that follows two to four.
      {924, "{1} lat temu"},
      {930, "{1} minut temu"},
      {694, "Usuń \"+mids.length+\" haseł"},
      {918, "foldery"},
      {920, "ulubione"},
      {857, "odwiedzone strony"},
      {935, "strony z historii"},
      // The singular keys.
      {923, "{1} rok temu"},
      {929, "{1} minutę temu"},
      {927, "{1} dzień temu"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(At(number).value, text) << "row " << number;
}

TEST(PolishTableTest, RecurringPhrasesTakeOneForm) {
  // Each takes its usual form, but for one text of each that takes the other.
  int could_not = 0, impossible = 0;
  for (const Row& row : Polish()) {
    const std::string& k = row.key;
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    if (k.find("n'a pas pu") != std::string::npos) {
      ++could_not;
      EXPECT_TRUE(StartsWith(v, row.number == 414 ? "Nie można" : "Nie udało się"));
    }
    // The prefix stops after the "d" so that it covers both "Impossible de" and "Impossible d'".
    if (StartsWith(k, "Impossible d")) {
      ++impossible;
      EXPECT_TRUE(StartsWith(v, row.number == 1049 ? "Nie udało się" : "Nie można"));
    }
    if (k.find("a échoué") != std::string::npos) {
      // The three endings agree with a feminine, a masculine and a neuter subject. The "nie" is in
      // small letters, so the text has to name what failed before it.
      EXPECT_TRUE(std::regex_search(v, std::regex("nie (powiodła|powiódł|powiodło) się")));
    }
    if (k.find("Réessayez") != std::string::npos || Lower(k).find("réessay") != std::string::npos) {
      EXPECT_NE(Lower(v).find("spróbuj ponownie"), std::string::npos);
    }
    if (k.find("Échec") != std::string::npos) {
      EXPECT_TRUE(StartsWith(v, "Niepowodzenie"));
    }
    if (k.find("indisponible") != std::string::npos) {
      EXPECT_NE(v.find("niedostępn"), std::string::npos);
    }
  }
  // One row of each phrase is the exception, so more than one is needed before the usual form has
  // been checked at all.
  EXPECT_GT(could_not, 1);
  EXPECT_GT(impossible, 1);
  // The condition is written a second time for the data and must stay the same as the one in the
  // loop, or the two counts drift apart.
  EXPECT_EQ(could_not, tabletext::CountInData("pl", [](const std::string& key, const std::string&) {
              return key.find("n'a pas pu") != std::string::npos;
            }));
  EXPECT_EQ(impossible, tabletext::CountInData("pl", [](const std::string& key, const std::string&) {
              return StartsWith(key, "Impossible d");
            }));
}

TEST(PolishTableTest, RecurringTermsAreRenderedAlike) {
  // A French term of the key (matched as a word, in lower case) and what the Polish holds.
  const std::vector<std::pair<std::string, std::string>> terms = {
      {"onglets?", "kart|karci"},
      {"coffre", "sejf"},
      {"mots? de passe", "hasł|haseł"},
      {"historique", "histori"},
      {"dossiers?", "folder"},
      {"favoris?", "ulubion"},
      {"signets", "zakładk"},
      {"surlign[a-z]*", "zakreśl"},
      {"fenêtres?", "okn|okien"},
      {"sites?", "witryn"},
      {"navigateurs?", "przeglądar"},
      {"trousseau", "łańcuch"},
      {"empreinte", "odcis"},
      {"cadenas", "kłód"},
      {"tuiles?", "kafel"},
      {"visite guidée", "wycieczk"},
      {"inspecteur web", "inspektor"},
      {"cookies", "cookie"},
      {"caches?", "pamię"},
      {"web apps?", "aplikac"},
      {"vue scindée", "podzielon"},
      {"navigation privée", "przeglądani"},
      {"code unique", "jednorazow"},
      {"moteur de recherche", "wyszukiwark"},
      {"mises? à jour", "aktualiz"},
      {"compromis|fuites?", "wyciek"},
      {"zoom", "powiększ"},
      {"pages?", "stron"},
      {"notes?", "notat"},
  };
  // "Pieds de page" are footers; zooming out is "Pomniejsz"; a musical note is a "nuta".
  const std::set<std::pair<int, std::string>> allowed = {
      {342, "pages?"}, {792, "zoom"}, {793, "zoom"}, {1074, "notes?"}};
  // The two lists run in parallel: entry i here belongs to terms[i]. The French pattern has its
  // own word edges that know accented letters. They keep "sites?" from matching inside "visite
  // guidée", where an "i" stands before "site". The parentheses hold alternatives such as
  // "compromis|fuites?" between those edges.
  std::vector<std::pair<std::regex, std::regex>> compiled;
  for (const auto& [french, polish] : terms)
    compiled.emplace_back(std::regex("(^|[^a-zéèêà])(" + french + ")($|[^a-zéèêà])"), std::regex(polish));
  for (const Row& row : Polish()) {
    std::string key = Lower(Replace(Plain(row.key), "’", "'"));
    std::string value = Lower(row.value);
    for (size_t i = 0; i < terms.size(); ++i) {
      const std::string& french = terms[i].first;
      // An exemption is found by row number and by the exact text of the French pattern. Rewording
      // a pattern in terms without changing it in allowed brings the exempted row back into the
      // check.
      if (!std::regex_search(key, compiled[i].first) || allowed.count({row.number, french})) continue;
      // The Polish side is a stem looked for anywhere in the text, with no word edges, because the
      // endings vary: "kart" finds "kartę" and "karci" finds "karcie".
      EXPECT_TRUE(std::regex_search(value, compiled[i].second))
          << "row " << row.number << ": \"" << french << "\" in " << row.key << " -> " << row.value;
    }
  }
  // Names of places of the program keep their menu texts.
  EXPECT_EQ(At(738).value, "Pobrane");
  EXPECT_EQ(At(674).value, "Zakładki");
  EXPECT_EQ(At(1033).value, "Aplikacje internetowe");
}

TEST(PolishTableTest, CaseMarkedKeysKeepTheLetterCaseOfTheirKey) {
  // The keys are read from the built table itself, with the case mark still on them. Plain would
  // strip the mark and make these entries look like ordinary ones.
  translations::Table table = translations::Build("pl");
  const std::map<std::string, std::string> marked = {
      {"¦Dossier", "Folder"},
      {"¦dossier", "folder"},
      {"¦Favori", "Ulubiona"},
      {"¦favori", "ulubiona"},
      {"¦Favoris", "Ulubione"},
      {"¦favoris", "ulubione"},
      {"¦Identifiant récupéré.", "Przywrócono dane logowania."},
      {"¦identifiant récupéré.", "przywrócono dane logowania."},
      {"¦Mot de passe de la session", "Hasło sesji"},
      {"¦mot de passe de la session", "hasło sesji"},
      {"¦SUR", "Z"},
      {"¦sur", "z"},
      {"sur", "z"},
  };
  for (const auto& [key, text] : marked) {
    // Stops the test with the name of the key when it is missing, before at() would throw.
    ASSERT_TRUE(table.count(key)) << key;
    EXPECT_EQ(table.at(key), text) << key;
  }
}

TEST(PolishTableTest, TextsThatQuoteOtherRowsQuoteThemExactly) {
  // Tour and help texts name menus, items and buttons by their own Polish texts.
  const std::vector<std::pair<int, std::vector<int>>> quoting = {
      {422, {612}},
      {536, {487}},
      {538, {487}},
      {978, {979, 980}},
      {999, {981, 984}},
      {1000, {970}},
      {1072, {1010, 1011}},
      {1073, {1062}},
      {1074, {1013}},
      {1075, {1017, 1095}},
      {1077, {1034, 1035}},
      {1087, {1079, 1080}},
      {1053, {1045, 739, 340}},
      {997, {971}},
      {139, {564}},
      {762, {564}},
  };
  // The full value of each quoted row must stand in the text unchanged. Rewording row 487, for
  // example, means changing rows 536 and 538 with it, and the sentence around a quoted name has to
  // take it without declining it.
  for (const auto& [number, quoted] : quoting)
    for (int other : quoted)
      EXPECT_NE(At(number).value.find(At(other).value), std::string::npos)
          << "row " << number << " quotes " << other;
  for (int number : {137, 154, 155, 374, 1091}) {
    const std::string& v = At(number).value;
    EXPECT_TRUE(v.find("menu Pomoc") != std::string::npos || v.find("menu Widok") != std::string::npos ||
                v.find("menu Programowanie") != std::string::npos)
        << "row " << number << ": " << v;
  }
  // The certificate status out of its dates does not begin with the status "valid".
  EXPECT_FALSE(StartsWith(At(510).value, At(748).value));
}

// The program's own Polish table, read through the lookup as the interface reads it.
class PolishLookupTest : public ::testing::Test {
 protected:
  // The language is set after the reset, so that each test starts from the same state whatever ran
  // before it in the process.
  void SetUp() override {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "pl";
  }
  // The lookup's state outlives the fixture, so it is reset here too and the next test does not
  // start with the Polish table.
  void TearDown() override { Loc::testing::Reset(); }

  // As a member it exists before SetUp runs and is destroyed after TearDown, so the setting is
  // changed while the temporary home is in place.
  testsupport::TempHome home_;
};

TEST_F(PolishLookupTest, TextsKeepTheBlanksThatCodeWritesAroundThem) {
  ASSERT_EQ(Loc::Lang(), "pl");
  // The pointer is dereferenced below, so a missing table has to end the test here.
  ASSERT_NE(Loc::Table(), nullptr);
  // Every row, and the few texts that only this platform words differently.
  const translations::Table given = translations::Build("pl");
  // Only wordings whose key has no row add to the size; one for a key that has a row replaces its
  // text. Because a table holds a key once, the equality also fails when two rows share a key.
  size_t platform_only = 0;
  for (const auto& [key, wording] : translations::PlatformWordings("pl"))
    if (!given.count(key)) ++platform_only;
  EXPECT_EQ(Loc::Table()->size(), static_cast<size_t>(translations::kRowCount) + platform_only);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Le téléchargement a échoué : ", "Pobieranie nie powiodło się: "},
      {"Le téléchargement a échoué (erreur ", "Pobieranie nie powiodło się (błąd "},
      {"Impossible d'accéder à ", "Nie można połączyć się z: "},
      {"Connexion à ", "Łączenie z "},
      {"Arrêté — ", "Zatrzymano — "},
      {" Go", " GB"},
      {" Mo", " MB"},
      {" o", " B"},
      {" sur ", " z "},
      {"Suggestions ", "Podpowiedzi "},
      {"Visite guidée de ", "Wycieczka po "},
      {"Profil « ", "Profil „ "},
      {" Ouvrez un PDF pour voir cette barre d'outils.",
       " Otwórz plik PDF, aby zobaczyć ten pasek narzędzi."},
      {" Il est actuellement masqué : activez-le dans les Préférences.",
       " Obecnie jest ukryte: włącz je w Ustawieniach."},
  };
  // The brackets in the message make outer blanks visible, since they are what these cases are
  // about: " sur " must give " z " and not "z".
  for (const auto& [french, polish] : cases) EXPECT_EQ(Loc::T(french), polish) << "[" << french << "]";
}

TEST_F(PolishLookupTest, MarkedKeysAnswerTheirOwnLetterCaseOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Dossier", "Folder"},
      {"dossier", "folder"},
      {"Favoris", "Ulubione"},
      {"favori", "ulubiona"},
      {"SUR", "Z"},
      {"sur", "z"},
      {"Mot de passe de la session", "Hasło sesji"},
      {"mot de passe de la session", "hasło sesji"},
      {"identifiant récupéré.", "przywrócono dane logowania."},
      // Any other change of letter case finds no row and stays French.
      {"DOSSIER", "DOSSIER"},
      {"fermer la fenêtre", "fermer la fenêtre"},
  };
  // Callers pass the text without the mark: "Dossier" is answered by the entry "¦Dossier". A text
  // that finds no row comes back as it was given, which the last two cases rely on.
  for (const auto& [french, polish] : cases) EXPECT_EQ(Loc::T(french), polish) << french;
}

TEST_F(PolishLookupTest, PlaceholdersAreFilledWhereThePolishPutsThem) {
  EXPECT_EQ(
      Loc::F("La version {1} nécessite macOS {2} ou plus récent (ce Mac : {3}).", "2.0", "14.0", "13.6"),
      "Wersja 2.0 wymaga systemu Linux 14.0 lub nowszego (ten system: 13.6).");
  // The arguments are matched to the placeholders by number and not by place, so a translation may
  // move them, as the next case does: "{1}" opens the French text and closes the Polish one.
  EXPECT_EQ(Loc::F("ÉTAPE {1} SUR {2}", "3", "12"), "KROK 3 Z 12");
  EXPECT_EQ(Loc::F("{1} dossiers créés", "3"), "utworzono folderów: 3");
  EXPECT_EQ(Loc::F("« {1} » souhaite vous envoyer des notifications.", "example.org"),
            "„example.org” chce wysyłać Ci powiadomienia.");
  // The reason is translated before it is passed in, and the sentence takes it as it stands. That
  // is why such reasons must be infinitives: "aby" is followed by "pokazać ten kod".
  EXPECT_EQ(Loc::F("Entrez le mot de passe de votre session Mac pour {1}.", Loc::T("afficher ce code")),
            "Wpisz hasło swojej sesji, aby pokazać ten kod.");
}

TEST_F(PolishLookupTest, PagesTakeTheirPolishTextsAndLocale) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<html lang=\"fr\"><p>x</p><script>d.toLocaleDateString('fr-BE');</script>",
       "<html lang=\"pl\"><p>x</p><script>d.toLocaleDateString('pl-PL');</script>"},
      {"<button>Effacer l’historique…</button><button>Effacer l’historique</button>",
       "<button>Wyczyść historię…</button><button>Wyczyść historię</button>"},
      {"<span class='l'>Date</span><script>t=Date.now();</script>",
       "<span class='l'>Data</span><script>t=Date.now();</script>"},
      {"<h3>\"+mids.length+\" éléments sélectionnés</h3>",
       "<h3>\"+mids.length+\" zaznaczonych elementów</h3>"},
      {"s = n+' surlignages'; t = n+' surlignage';", "s = n+' zakreśleń'; t = n+' zakreślenie';"},
      {"<b>Les</b><b>Mo</b><b>Go</b>", "<b>Te</b><b>Mo</b><b>Go</b>"},
      {"<p>Le site <b>example.org</b> n'a pas répondu.</p>",
       "<p>Witryna <b>example.org</b> nie odpowiedział.</p>"},
      {"bg = 'Uni'; a.gradientUnits = 1;", "bg = 'Jednolite'; a.gradientUnits = 1;"},
  };
  // The cases pin where a page may be changed. "Date" between tags is translated but Date.now() is
  // not; 'Uni' as a whole string is, but gradientUnits is not. Texts that begin alike must not
  // disturb each other: "surlignages" takes its own plural and not the singular with an "s" left
  // over.
  for (const auto& [french, polish] : cases) EXPECT_EQ(Loc::Page(french), polish) << french;
}

}  // namespace
