// The Spanish table's own rules: typography, forms of address, keys and units, the fixed
// terms, the failure messages and the rows that share one text or equal their key.
#include <gtest/gtest.h>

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

using translations::Row;

// The tests below read the table through this reference or through At, so they compare the rows as
// translations::Rows hands them out, marks and entities included.
const std::vector<Row>& Spanish() { return translations::Rows("es"); }

// Row numbers start at 1 and the vector at 0, so At(821) reads index 820. This holds as long as
// the rows stand in number order without gaps. The index isn't checked, so a number below 1 or
// above the row count is out of bounds.
const Row& At(int number) { return Spanish()[number - 1]; }

// Lower case for ASCII and the accented capitals that the keys and texts use.
std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, hence the cast to unsigned char. In the default
  // "C" locale it leaves the bytes of UTF-8 letters alone, so "ÉCHEC" becomes "Échec" here and the
  // pairs below finish the work.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::vector<std::pair<std::string, std::string>> accented = {
      {"É", "é"}, {"À", "à"}, {"Á", "á"}, {"Í", "í"}, {"Ó", "ó"}, {"Ú", "ú"}, {"Ñ", "ñ"}};
  // Each capital and its small letter take two bytes in UTF-8, so the length doesn't change. The
  // search resumes after the replaced letter, which moves it forward each time and ends the loop.
  for (const auto& [upper, lower] : accented)
    for (size_t at = s.find(upper); at != std::string::npos; at = s.find(upper, at + lower.size()))
      s.replace(at, upper.size(), lower);
  return s;
}

// The case of a text's first letter, an opening "¿" or "¡" skipped; none when the text
// begins with anything else (a digit, a bracket, a quote, a symbol).
enum class Initial { kNone, kUpper, kLower };

// The case is read from the text after any opening marks: "¿Borrar" gives kUpper through its "B",
// "{1} días" gives kNone through its brace.
Initial InitialOf(const std::string& text) {
  static const std::vector<std::string> upper = {"É", "À", "Á", "Í", "Ó", "Ú", "Ñ"};
  static const std::vector<std::string> lower = {"é", "à", "á", "í", "ó", "ú", "ñ"};
  // "¿" and "¡" are both two bytes long, so one step size serves for either. substr at exactly the
  // end yields an empty string instead of throwing, so a text made of marks alone leaves the loop
  // normally.
  size_t i = 0;
  while (StartsWith(text.substr(i), "¿") || StartsWith(text.substr(i), "¡")) i += std::string("¿").size();
  // Empty texts and texts of opening marks alone stop here, before text[i] is read as a letter.
  if (i >= text.size()) return Initial::kNone;
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (std::isupper(c)) return Initial::kUpper;
  if (std::islower(c)) return Initial::kLower;
  // An accented letter is two bytes, and the capital and small forms share the first one, so a
  // single byte can't tell them apart. The remaining text is compared with whole letters instead.
  const std::string rest = text.substr(i);
  for (const auto& u : upper)
    if (StartsWith(rest, u)) return Initial::kUpper;
  for (const auto& l : lower)
    if (StartsWith(rest, l)) return Initial::kLower;
  return Initial::kNone;
}

// Letters in capitals only, at least one of them.
bool InCapitals(const std::string& text) {
  // Stays false for a text of digits, signs or placeholders, so "{1} > {2}" doesn't pass as
  // capitals.
  bool letter = false;
  for (unsigned char c : text) {
    // One small ASCII letter settles the answer, so "PASO {1} de {2}" is rejected at its "d".
    if (std::islower(c)) return false;
    // isupper answers for single bytes, so it is the ASCII capitals that set the flag; in "ÉTAPE"
    // the "T" does it.
    letter = letter || std::isupper(c);
  }
  // Accented small letters span two bytes and escape the loop above, so they are searched for as
  // strings. UTF-8 guarantees that such a search can't match across the middle of two other
  // letters.
  for (const char* l : {"é", "à", "á", "í", "ó", "ú", "ñ"})
    if (text.find(l) != std::string::npos) return false;
  return letter;
}

// Turns "¦Dossier" into "Dossier" and leaves other keys as they are. Without this, InitialOf would
// answer kNone for a marked key and the case check would skip its row.
std::string KeyWithoutMark(const Row& row) {
  const std::string mark = "\u00a6";
  return StartsWith(row.key, mark) ? row.key.substr(mark.size()) : row.key;
}

TEST(SpanishTableTest, EveryRowHasItsText) {
  // A wrong row count ends this test at once, since the numbers used with At would no longer point
  // at the intended rows.
  ASSERT_EQ(Spanish().size(), static_cast<size_t>(translations::kRowCount));
  for (const Row& row : Spanish()) EXPECT_FALSE(row.value.empty()) << "row " << row.number;
}

TEST(SpanishTableTest, OnlyTheSharedWordsEqualTheirKey) {
  // "Service workers", "Zoom", "min.", the two remaining-time texts and "Cookies".
  const std::set<int> same = {668, 791, 843, 957, 958, 1131};
  // The comparison works in both directions: a listed row whose text differs from its key fails,
  // and so does an unlisted row whose text was left equal to the French.
  for (const Row& row : Spanish())
    EXPECT_EQ(row.value == row.key, same.count(row.number) == 1) << "row " << row.number << ": " << row.value;
}

TEST(SpanishTableTest, PunctuationFollowsSpanishTypography) {
  for (const Row& row : Spanish()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    // Some keys write the ellipsis as an HTML entity. Folding it into the character lets the
    // ending and counting checks treat both spellings alike; a text that kept the entity would
    // count no "…" and fail.
    const std::string key = std::regex_replace(row.key, std::regex("&hellip;"), "…");
    // No blank before : ; ? ! and none inside the guillemets, which match the key's.
    for (const char* bad : {" :", " ;", " ?", " !", "« ", " »", "...", "“", "”", "„", "‘"})
      EXPECT_EQ(v.find(bad), std::string::npos) << bad;
    // Guillemets are counted in the raw key, because the replacement above touches nothing but the
    // entity.
    EXPECT_EQ(Count(v, "«"), Count(row.key, "«"));
    EXPECT_EQ(Count(v, "»"), Count(row.key, "»"));
    // Questions and exclamations open with their inverted mark.
    EXPECT_EQ(Count(v, "¿"), Count(v, "?"));
    EXPECT_EQ(Count(v, "¡"), Count(v, "!"));
    // Equal counts alone would accept "?Hola¿", so the first opening mark must also come before
    // the first closing one. A missing "¿" fails as well, since npos is larger than any position.
    if (Count(v, "?") > 0) {
      EXPECT_LT(v.find("¿"), v.find("?"));
    }
    // Spanish needs no apostrophe, straight or typographic.
    EXPECT_EQ(v.find('\''), std::string::npos);
    // The typographic apostrophe is several bytes long and needs a string search, while the
    // straight one is a single char.
    EXPECT_EQ(v.find("’"), std::string::npos);
    // The edges of a sentence piece stay; row 334 alone gains a colon.
    for (const char* end : {"…", ".", ":", "(", ")"})
      if (EndsWith(key, end)) {
        // This check runs one way: an ending of the key must survive, but a text may gain one that
        // its key lacks. That is what leaves room for row 334.
        EXPECT_TRUE(EndsWith(v, end)) << end;
      }
    // For the ellipsis the rule runs both ways, so a text can't add a final "…" of its own either.
    EXPECT_EQ(EndsWith(v, "…"), EndsWith(key, "…"));
    // Key symbols, the minus sign and the ellipsis stay as in the key.
    for (const char* sign : {"⌘", "⇧", "↑", "↓", "↵", "−", "…", "✓", "☆", "‹", "·", "×"})
      EXPECT_EQ(Count(v, sign), Count(key, sign)) << sign;
    // A dash that joins a state and an advice becomes a colon; one at the edge of a piece stays.
    EXPECT_EQ(v.find("—") != std::string::npos, EndsWith(row.key, " —"));
  }
  // The loop tolerates the added colon of row 334 without asking for it, so it is asserted
  // separately.
  EXPECT_TRUE(EndsWith(At(334).value, ":"));
  // Shows the dash rule on a full text: the state "Conexión segura" and the advice after it are
  // joined by a colon.
  EXPECT_EQ(At(175).value, "Conexión segura: haz clic para ver el certificado");
}

TEST(SpanishTableTest, TextsBeginInTheCaseOfTheirKey) {
  // Units and three sentences that open with another word begin otherwise.
  const std::set<int> exceptions = {355, 821, 822, 890, 959};
  for (const Row& row : Spanish()) {
    const std::string key = KeyWithoutMark(row);
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    // Opening marks are skipped on both sides, so a question in "¿" compares by its first letter,
    // just like its French key.
    Initial k = InitialOf(key), v = InitialOf(row.value);
    // A key that opens with a digit, bracket or symbol sets no case to follow. When the key does
    // open with a letter, a text that opens with none fails, because kNone differs from both
    // cases.
    if (k == Initial::kNone || exceptions.count(row.number)) continue;
    EXPECT_EQ(v, k);
  }
  // The first pass looks at one letter per text, so "Paso" would satisfy it for "ÉTAPE". This
  // second pass requires a key in full capitals to have a text in full capitals.
  int in_capitals = 0;
  for (const Row& row : Spanish()) {
    if (!InCapitals(KeyWithoutMark(row))) continue;
    ++in_capitals;
    EXPECT_TRUE(InCapitals(row.value)) << "row " << row.number << ": " << row.value;
  }
  // Guards against an empty pass: if InCapitals stopped recognising keys, the loop would check
  // nothing and still succeed.
  EXPECT_GE(in_capitals, 4);
  // Row 821 is exempt from the case check above, so its whole text is fixed here.
  EXPECT_EQ(At(821).value, "No se encuentra iCloud Drive.");
}

TEST(SpanishTableTest, TheUserIsAddressedAsTuButInEighteenLaterRows) {
  // The number of rows listed here is also in the test's name; both change together when a row
  // changes its form of address.
  const std::set<int> formal = {1016, 1025, 1026, 1028, 1039, 1046, 1051, 1053, 1057,
                                1059, 1072, 1073, 1074, 1077, 1084, 1085, 1087, 1091};
  // Words that only the familiar form uses, and imperatives that only the formal one uses.
  static const std::regex familiar(R"(\b([Tt]u|[Tt]us|te|ti|contigo|[Hh]az|[Pp]uedes|[Vv]uelve a intentarlo)\b)");
  // Four of the imperatives count only with a capital, as at the start of a sentence. In lower
  // case the same forms are also ordinary third-person subjunctives, which may stand in a familiar
  // text.
  static const std::regex polite(R"(\b(usted|[Hh]aga|Abra|Seleccione|Elija|Vuelva)\b)");
  for (const Row& row : Spanish()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    // Each row is searched for the words of the opposite form, so a text that addresses nobody
    // passes on either side.
    if (formal.count(row.number)) {
      EXPECT_FALSE(std::regex_search(row.value, familiar));
    } else {
      EXPECT_FALSE(std::regex_search(row.value, polite));
    }
  }
  // Each formal row shows its form of address.
  const std::vector<std::pair<int, std::string>> polite_words = {
      {1016, "Abra"},     {1025, "Seleccione"}, {1026, "vuelva"}, {1028, "Su nota"},  {1039, "Puede"},
      {1046, "Abra"},     {1051, "Abra"},       {1053, "su carpeta"}, {1057, "su carpeta"},
      {1059, "su carpeta"}, {1072, "Haga clic"}, {1073, "no usa"}, {1074, "su Mac"}, {1077, "su carpeta"},
      {1084, "enviarle"}, {1085, "Podrá"},      {1087, "enviarle"}, {1091, "Seleccione"}};
  // Ties the two lists together: a row added to the formal set without a sample word below stops
  // the test here.
  ASSERT_EQ(polite_words.size(), formal.size());
  // The absence of familiar words doesn't prove a formal text, so each formal row must also
  // contain a fragment that shows it, such as "Haga clic" in row 1072.
  for (const auto& [n, word] : polite_words) EXPECT_NE(At(n).value.find(word), std::string::npos) << "row " << n;
  // The verb "añadir" is in neither expression above. This row fixes its familiar imperative; the
  // formal one would be "Añada".
  EXPECT_NE(At(51).value.find("Añade"), std::string::npos);
}

TEST(SpanishTableTest, KeysUnitsAndShortcutsTakeTheirSpanishNames) {
  translations::Table table = translations::Build("es");
  const std::vector<std::pair<std::string, std::string>> units = {
      {"o", "B"}, {"Ko", "kB"}, {"Mo", "MB"}, {"Go", "GB"}, {"dans {1} j", "en {1} d"}, {"min.", "min."}};
  // Bare units are looked up by key, because the expression below needs a digit in front and can't
  // see a unit that stands alone.
  for (const auto& [fr, es] : units) EXPECT_EQ(table.at(fr), es) << fr;
  // Matches a digit, an optional blank and a French unit as a whole word: "5 Mo" is caught, "5
  // Modos" isn't. The Spanish word "o" after a digit, as in "2 o 3", is caught too, so texts have
  // to avoid that wording.
  static const std::regex french_unit("[0-9] ?(o|Ko|Mo|Go)\\b");
  for (const Row& row : Spanish()) {
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Maj+", "Mayús+"}, {"Entrée", "Retorno"}, {"Échap", "Esc"}, {"échap", "esc"},
        {"Raccourci :", "Atajo:"}, {"Raccourcis :", "Atajos:"}, {"Mo ", "MB "}, {"N°", "N.º"}};
    // The French name is banned from all texts, while its Spanish counterpart is required only
    // where the key has the French one. "Mo " carries its blank so that "Mot" in a key isn't taken
    // for a unit.
    for (const auto& [fr, es] : names) {
      if (row.key.find(fr) != std::string::npos) {
        EXPECT_NE(v.find(es), std::string::npos) << fr;
      }
      EXPECT_EQ(v.find(fr), std::string::npos) << fr;
    }
    if (row.key.find("Cmd") != std::string::npos) {
      // Counting, rather than searching, notices a text that drops one of several shortcuts, such
      // as one of the three in row 154.
      EXPECT_EQ(Count(v, "Cmd"), Count(row.key, "Cmd"));
    }
    if (row.key.find("Option+") != std::string::npos) {
      // Row 1074 is the one text that translates the key's name; elsewhere "Option+" stays.
      EXPECT_NE(v.find(row.number == 1074 ? "Opción+" : "Option+"), std::string::npos);
    }
    EXPECT_FALSE(std::regex_search(v, french_unit));
    if (row.key.find(" %") != std::string::npos) {
      EXPECT_NE(v.find(" %"), std::string::npos);
    }
    if (row.key.find("ex. ") != std::string::npos) {
      EXPECT_NE(v.find("p. ej.,"), std::string::npos);
    }
  }
}

TEST(SpanishTableTest, RecurringTermsAreRenderedAlike) {
  // French word in the key (lower case) -> what the Spanish holds (lower case).
  const std::vector<std::pair<std::string, std::vector<std::string>>> terms = {
      {"onglet", {"pestaña"}},
      {"favori", {"favorito"}},
      {"signets", {"marcadores"}},
      {"historique", {"historial"}},
      {"dossier", {"carpeta"}},
      {"fichier", {"archivo"}},
      {"mot de passe", {"contraseña"}},
      {"mots de passe", {"contraseña"}},
      {"coffre", {"caja fuerte"}},
      {"identifiant", {"credenciales", "nombre de usuario", "identificador"}},
      {"compromis", {"filtrada"}},
      {"fuites", {"filtraciones"}},
      {"surlign", {"resalta"}},
      {"moteur de recherche", {"buscador"}},
      {"barre d'adresse", {"barra de direcciones"}},
      {"barre d’adresse", {"barra de direcciones"}},
      {"page d'accueil", {"página de inicio"}},
      {"page d’accueil", {"página de inicio"}},
      {"trousseau", {"llavero"}},
      {"tuile", {"mosaico"}},
      {"météo", {"tiempo"}},
      {"synchronis", {"sincroniz"}},
      {"mise à jour", {"actualiz"}},
      {"mises à jour", {"actualiz"}},
      {"empreinte", {"huella"}},
      {"publicité", {"anuncio"}},
      {"corbeille", {"papelera"}},
      {"navigateur", {"navegador"}},
      {"navigation privée", {"navegación privada"}},
      {"vue scindée", {"vista dividida"}},
      {"inspecteur web", {"inspector web"}},
      {"clic droit", {"clic derecho"}},
      {"presse-papiers", {"portapapeles"}},
      {"cadenas", {"candado"}},
      {"image dans l'image", {"imagen en imagen"}},
      {"groupe d'onglets", {"grupo de pestañas"}},
      {"aperçu", {"vista previa"}},
      {"agent d'utilisateur", {"user-agent"}},
      {"épingl", {"fij"}},
      {"en veille", {"suspend", "suspensión"}},
  };
  for (const Row& row : Spanish()) {
    // The terms are stored in lower case, so both sides are lowered first; otherwise "Onglet" at
    // the start of a key would go unchecked.
    const std::string key = Lower(row.key), value = Lower(row.value);
    // Terms overlap on purpose and each match is checked: a key with "groupe d'onglets" also
    // contains "onglet", and "grupo de pestañas" satisfies both entries.
    for (const auto& [french, spanish] : terms) {
      if (key.find(french) == std::string::npos) continue;
      bool found = false;
      // One accepted rendering is enough. Most entries are stems, so "sincroniz" covers
      // "sincronizar" and "sincronización" alike.
      for (const auto& s : spanish) found = found || value.find(s) != std::string::npos;
      EXPECT_TRUE(found) << "row " << row.number << ": \"" << french << "\" in " << row.key << " -> " << row.value;
    }
  }
}

TEST(SpanishTableTest, SettingsMenusAndTheTrashKeepTheirOwnNames) {
  // The window is "Ajustes" wherever a text names it.
  for (const Row& row : Spanish()) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.value);
    const std::string& v = row.value;
    EXPECT_EQ(v.find("Preferencias"), std::string::npos);
    EXPECT_EQ(v.find("Presentación"), std::string::npos);
    for (const char* settings : {"Préférences", "Réglages", "Paramètres"})
      if (row.key.find(settings) != std::string::npos) {
        // Three French names lead to the same Spanish one, so a key may use any of them and the
        // text still has to say "Ajustes".
        EXPECT_NE(v.find("Ajustes"), std::string::npos) << settings;
      }
    if (row.key.find("Présentation") != std::string::npos) {
      // The word boundaries matter: a plain search for "Ver" would be satisfied by "Verificación".
      EXPECT_TRUE(std::regex_search(v, std::regex("\\bVer\\b"))) << "the View menu is Ver";
    }
    if (row.key.find("« Supprimés »") != std::string::npos) {
      EXPECT_NE(v.find("«Eliminados»"), std::string::npos);
    }
    if (row.key.find("Réglages Système") != std::string::npos) {
      // Such a key also triggers the "Réglages" check above, and "Ajustes del Sistema" meets both.
      EXPECT_NE(v.find("Ajustes del Sistema"), std::string::npos);
    }
  }
  EXPECT_EQ(At(591).value, "Ver");
  EXPECT_EQ(At(586).value, "Ajustes");
  // The label in row 699 is singular, unlike the quoted section name "«Eliminados»" checked in the
  // loop.
  EXPECT_EQ(At(699).value, "Eliminado");
}

TEST(SpanishTableTest, FailureMessagesOpenTheSpanishWay) {
  for (const Row& row : Spanish()) {
    const std::string& k = row.key;
    const std::string& v = row.value;
    SCOPED_TRACE("row " + std::to_string(row.number) + ": " + v);
    if (k.find("n'a pas pu") != std::string::npos) {
      // The closing blank keeps singular and plural apart: "No se pudieron" doesn't begin with "No
      // se pudo ".
      EXPECT_TRUE(StartsWith(v, "No se pudo "));
    }
    if (k.find("n'ont pas pu") != std::string::npos) {
      EXPECT_TRUE(StartsWith(v, "No se pudieron "));
    }
    // "Impossible d" is cut short to cover both "de" and "d'".
    if (StartsWith(k, "Impossible d") || StartsWith(k, "Écriture impossible") ||
        k.find("ne peut pas être") != std::string::npos) {
      EXPECT_TRUE(std::regex_search(v, std::regex("^No se (puede|pueden|pudo|pudieron) ")));
    }
    // "a échoué" counts anywhere in the key, "Échec" only at its start. Row 1108 opens with a verb
    // instead and has its own assertion at the end.
    if ((k.find("a échoué") != std::string::npos || StartsWith(k, "Échec")) && row.number != 1108) {
      EXPECT_TRUE(StartsWith(v, "Error"));
    }
  }
  for (int n : {245, 258, 325}) EXPECT_TRUE(StartsWith(At(n).value, "Error al ")) << "row " << n;
  // "No se pud" is the part common to "pudo" and "pudieron", so these rows may be singular or
  // plural.
  for (int n : {339, 460, 987, 1040, 1042, 1049})
    EXPECT_TRUE(StartsWith(At(n).value, "No se pud")) << "row " << n;
  EXPECT_TRUE(StartsWith(At(783).value, "Verificación imposible"));
  EXPECT_TRUE(StartsWith(At(1108).value, "Ha fallado"));
}

TEST(SpanishTableTest, RelativeAndRemainingTimesAndCounts) {
  for (const Row& row : Spanish()) {
    if (StartsWith(row.key, "il y a {1}")) {
      // The blank after the placeholder belongs to the check: it keeps the number apart from the
      // unit that follows.
      EXPECT_TRUE(StartsWith(row.value, "hace {1} ")) << "row " << row.number;
    }
    if (StartsWith(row.key, "Il reste {1}")) {
      EXPECT_TRUE(StartsWith(row.value, "Quedan {1} ")) << "row " << row.number;
    }
  }
  // The loop would accept any unit, so singular and plural forms are fixed here for days, along
  // with the irregular plural "meses".
  EXPECT_EQ(At(927).value, "hace {1} día");
  EXPECT_EQ(At(928).value, "hace {1} días");
  EXPECT_EQ(At(931).value, "hace {1} meses");
  EXPECT_EQ(At(820).value, "veces");
}

TEST(SpanishTableTest, RowsThatShareOneText) {
  // Singular and plural keys, two apostrophes, two spellings of a letter, and words that
  // Spanish says once where French has two.
  const std::vector<std::vector<int>> groups = {
      {20, 457},   {160, 161},  {195, 235},  {238, 964},  {384, 754},  {442, 443},  {616, 618},
      {698, 699},  {778, 779},  {801, 802},  {815, 816, 817, 818},     {823, 828},  {824, 829},
      {825, 830},  {826, 831},  {827, 832},  {870, 871},  {908, 909},  {912, 913},  {921, 922},
      {943, 946},  {944, 947},  {945, 948},  {862, 1098}};
  // Each member is compared with the first of its group, which makes the whole group equal; rows
  // 816, 817 and 818 are all measured against 815.
  for (const auto& group : groups)
    for (int n : group) EXPECT_EQ(At(n).value, At(group.front()).value) << "rows " << group.front() << " and " << n;
  // The participles of four French forms take the masculine plural.
  const std::vector<std::pair<int, std::string>> participles = {
      {799, "añadidos"}, {808, "creados"}, {833, "omitidos"}, {812, "ya presentes"}, {844, "actualizados"},
      {815, "exportados"}};
  for (const auto& [n, text] : participles) EXPECT_EQ(At(n).value, text) << "row " << n;
}

TEST(SpanishTableTest, TellingTextsStandAsDesigned) {
  // Full texts are compared where a single character matters: the two blanks after "‹" in row 888,
  // the open guillemet that ends row 579, the unclosed bracket in row 146, or the line-break
  // entity in row 11.
  const std::vector<std::pair<int, std::string>> cases = {
      {11, "1. Abro…&#10;2. Hago clic en…"},
      {14, "AES-256, protegido por Touch ID o por la contraseña de tu sesión. Bloqueo tras"},
      {43, "Amplía la página; ⌘ 0 restablece el tamaño real."},
      {94, "Otras contraseñas para"},
      {146, "Elige Dorv Web en Ajustes del Sistema > Escritorio y Dock > Navegador web predeterminado. (Código"},
      {148, "Elige un archivo de descarga temporal cuyo nombre termine en «.rezuvid»."},
      {154, "Cmd++ amplía la página, Cmd+- la reduce y Cmd+0 restablece el tamaño real. Estas órdenes están en el "
            "menú Ver."},
      {264, "Expresión JavaScript y luego Retorno"},
      {298, "Generar una contraseña segura"},
      {336, "No se puede usar la clave de la caja fuerte en el llavero (código"},
      {524, "N.º de serie"},
      {531, "Apertura de"},
      {579, "Perfil «"},
      {595, "Publicada el"},
      {717, "Escribe una expresión (p. ej., document.title) y pulsa Retorno."},
      {734, "Descargar"},
      {739, "Descarga"},
      {807, "clave u otpauth://… (opcional)"},
      {888, "‹  Anterior"},
      {889, "↑ ↓ para elegir · ↵ para abrir · esc para cerrar"},
      {890, "Haz clic con ⌘ o ⇧ para ajustar la selección, ⌘A para seleccionarlo todo, Esc para cancelar."},
      {893, "Introduce la contraseña de tu sesión del Mac para {1}."},
      {901, "La app recibida no es Dorv Web (identificador «{1}»)."},
      {1007, "Al acceder a otros sitios web:"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(At(n).value, text) << "row " << n;
}

TEST(SpanishTableTest, LookupsGiveTheSpanishTexts) {
  translations::Table table = translations::Build("es");
  // A map holds a key once, so a size equal to the row count means that no two rows collapsed onto
  // the same key.
  EXPECT_EQ(table.size(), static_cast<size_t>(translations::kRowCount));
  // The mark is part of the lookup key, and case counts: "¦Dossier" and "¦dossier" are separate
  // entries with separate texts.
  EXPECT_EQ(table.at("¦Dossier"), "Carpeta");
  EXPECT_EQ(table.at("¦dossier"), "carpeta");
  EXPECT_EQ(table.at("¦sur"), "de");
  EXPECT_EQ(table.at("sur"), "de");
  // A straight and a typographic apostrophe make two different keys, so both spellings need a row
  // and must give the same text.
  EXPECT_EQ(table.at("Effacer l’historique"), "Borrar el historial");
  EXPECT_EQ(table.at("Effacer l'historique"), "Borrar el historial");
  EXPECT_EQ(table.at("Réveiller l'onglet"), "Reactivar la pestaña");
  EXPECT_EQ(table.at("Lors de l’accès à d’autres sites web :"), "Al acceder a otros sitios web:");
}

}  // namespace
