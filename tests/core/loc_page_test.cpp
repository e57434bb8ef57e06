#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "support/temp_home.h"

namespace {

using testsupport::TempHome;

Loc::Translations English() {
  return {
      {"Fermer", "Close"},
      {"Go", "GB"},
      {"Ko", "KB"},
      {"Mo", "MB"},
      {" o", " B"},
      {"¦Dossier", "Folder"},
      {"¦dossier", "folder"},
      {"sur", "of"},
      {"¦sur", "of"},
      {"Nouvel onglet", "New tab"},
      {"Copier le lien de la page", "Copy page link"},
      {"Copier le lien", "Copy link"},
      {" surlignages", " highlights"},
      {"\"+n+\" éléments sélectionnés", "\"+n+\" items selected"},
  };
}

class LocPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Use("en");
  }
  void TearDown() override { Loc::testing::Reset(); }

  void Use(const std::string& code) {
    Loc::testing::Reset();
    Loc::testing::SetTable("en", English());
    Loc::testing::SetTable("nl", {{"Fermer", "Sluiten"}});
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = code;
  }

  TempHome home_;
};

struct Case {
  std::string page, expected;
};

void ExpectPages(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Loc::Page(c.page), c.expected) << c.page;
}

TEST_F(LocPageTest, WordKeysOnlyAsAWholeElementTextOrQuotedString) {
  ExpectPages({
      {"<button>Fermer</button>", "<button>Close</button>"},
      {"<button>  Fermer </button>", "<button>  Close </button>"},
      {"t = 'Fermer';", "t = 'Close';"},
      {"t = \"Fermer\";", "t = \"Close\";"},
      {"t = `Fermer`;", "t = `Close`;"},
      {"t = ' Fermer ';", "t = ' Close ';"},
      {"Fermer", "Close"},  // the page's ends count as tag ends
      {"  Fermer  <p>", "  Close  <p>"},
      {"<b>Dossier</b><i>dossier</i>", "<b>Folder</b><i>folder</i>"},
      {"<b>sur</b>", "<b>of</b>"},
      // Not on its own: an identifier, more words in the element, parentheses, other quotes.
      {"<i id=\"btnFermer\">btnFermer</i>", "<i id=\"btnFermer\">btnFermer</i>"},
      {"<p>Fermer la fenêtre</p>", "<p>Fermer la fenêtre</p>"},
      {"<p>Vous pouvez Fermer</p>", "<p>Vous pouvez Fermer</p>"},
      {"<p>(Fermer)</p>", "<p>(Fermer)</p>"},
      {"<p>«Fermer»</p>", "<p>«Fermer»</p>"},
      {"<p>Fermer\n</p>", "<p>Fermer\n</p>"},  // only blanks are skipped, not line breaks
  });
}

TEST_F(LocPageTest, PhraseKeysWhereverNoWordByteTouchesThem) {
  ExpectPages({
      {"<li>Nouvel onglet</li>", "<li>New tab</li>"},
      {"<p>(Nouvel onglet)</p>", "<p>(New tab)</p>"},
      {"<p>«Nouvel onglet»</p>", "<p>«New tab»</p>"},
      {"<p>Ouvrir un Nouvel onglet ici</p>", "<p>Ouvrir un New tab ici</p>"},
      {"éNouvel onglet", "éNew tab"},  // accented letters are not word bytes
      {"<p>xNouvel onglet</p>", "<p>xNouvel onglet</p>"},
      {"<p>Nouvel onglet2</p>", "<p>Nouvel onglet2</p>"},
      {"<p>_Nouvel onglet</p>", "<p>_Nouvel onglet</p>"},
      // A key with its own leading blank matches only with that blank.
      {"s = n+' surlignages';", "s = n+' highlights';"},
      {"<b>surlignages</b>", "<b>surlignages</b>"},
      {"<b>3 surlignages</b>", "<b>3 surlignages</b>"},
      // A script fragment put together by the page.
      {"x.textContent = \"Il y a \"+n+\" éléments sélectionnés\";",
       "x.textContent = \"Il y a \"+n+\" items selected\";"},
  });
}

TEST_F(LocPageTest, LongestKeyFirst) {
  ExpectPages({
      {"<ul><li>Copier le lien de la page</li><li>Copier le lien</li></ul>",
       "<ul><li>Copy page link</li><li>Copy link</li></ul>"},
  });
}

TEST_F(LocPageTest, ShortKeysAreNeverReplaced) {
  ExpectPages({
      {"<b>Go</b><b>Ko</b><b>Mo</b>'Ko'", "<b>Go</b><b>Ko</b><b>Mo</b>'Ko'"},
      {"<b>5 o</b>", "<b>5 o</b>"},
  });
}

TEST_F(LocPageTest, LanguageAttributeAndLocales) {
  const std::string page =
      "<html lang=\"fr\"><body>Fermer<script>d.toLocaleDateString('fr-BE');n.toLocaleString('fr-FR');"
      "</script></body></html>";
  EXPECT_EQ(Loc::Page(page),
            "<html lang=\"en\"><body>Close<script>d.toLocaleDateString('en-GB');n.toLocaleString('en-GB');"
            "</script></body></html>");
  EXPECT_EQ(Loc::Page("<html lang='fr'><p>rien</p>"), "<html lang='en'><p>rien</p>");
  // Only the exact forms: a locale in double quotes and another attribute order stay.
  EXPECT_EQ(Loc::Page("<p>x</p>\"fr-BE\"<html dir=ltr lang=\"fr\">"),
            "<p>x</p>\"fr-BE\"<html dir=ltr lang=\"fr\">");

  Use("nl");
  EXPECT_EQ(Loc::Page(page),
            "<html lang=\"nl\"><body>Sluiten<script>d.toLocaleDateString('nl-BE');n.toLocaleString('nl-BE');"
            "</script></body></html>");
}

TEST_F(LocPageTest, FrenchPageComesBackByteForByte) {
  Use("fr");
  const std::string page =
      "<html lang=\"fr\"><body><b>Fermer</b>'Nouvel onglet'<script>x('fr-BE','fr-FR')</script></body></html>";
  EXPECT_EQ(Loc::Page(page), page);
  EXPECT_EQ(Loc::testing::PageCacheSize(), 0u);
  Use("en");
  EXPECT_EQ(Loc::Page(""), "");
  EXPECT_EQ(Loc::testing::PageCacheSize(), 0u);
}

TEST_F(LocPageTest, CacheHoldsFortyPagesThenStartsAgain) {
  const std::string page = "<b>Fermer</b>";
  std::string first = Loc::Page(page);
  EXPECT_EQ(Loc::Page(page), first);
  EXPECT_EQ(Loc::testing::PageCacheSize(), 1u);

  for (int i = 1; i < 40; ++i) Loc::Page("<p>" + std::to_string(i) + "</p><b>Fermer</b>");
  EXPECT_EQ(Loc::testing::PageCacheSize(), 40u);
  EXPECT_EQ(Loc::Page(page), first);  // still held: no new entry
  EXPECT_EQ(Loc::testing::PageCacheSize(), 40u);

  EXPECT_EQ(Loc::Page("<p>41</p><b>Fermer</b>"), "<p>41</p><b>Close</b>");
  EXPECT_EQ(Loc::testing::PageCacheSize(), 1u);
  EXPECT_EQ(Loc::Page(page), first);  // dropped with the rest, translated again
  EXPECT_EQ(Loc::testing::PageCacheSize(), 2u);
}

TEST_F(LocPageTest, ReplaceTextTestsTheIncomingText) {
  // The second occurrence stands on its own in the text as it came in; after the
  // first replacement a letter would touch it.
  EXPECT_EQ(Loc::ReplaceText(".x y..x y.", ".x y.", "ab"), "abab");
  // Occurrences never overlap; a key that is not bounded stays.
  EXPECT_EQ(Loc::ReplaceText("'aaa'", "aa", "b"), "'aaa'");
  EXPECT_EQ(Loc::ReplaceText("'Fermer' btnFermer \"Fermer\"", "Fermer", "Close"),
            "'Close' btnFermer \"Close\"");
  EXPECT_EQ(Loc::ReplaceText("rien", "Fermer", "Close"), "rien");
}

TEST_F(LocPageTest, BoundaryTest) {
  struct Bound {
    std::string text;
    std::size_t start, end;
    bool wordKey, expected;
  };
  const std::vector<Bound> cases = {
      {"abc", 0, 3, true, true},      // whole text: tag ends on both sides
      {"  abc  ", 2, 5, true, true},  // blanks skipped to the ends
      {">abc<", 1, 4, true, true},    {"'abc\"", 1, 4, true, true}, {"`abc`", 1, 4, true, true},
      {"(abc)", 1, 4, true, false},   {">abc)", 1, 4, true, false}, {"xabc<", 1, 4, true, false},
      {">\tabc<", 2, 5, true, false},  // a tab is not skipped
      {"a b", 0, 3, false, true},     {"(a b)", 1, 4, false, true}, {"xa b", 1, 4, false, false},
      {"a b_", 0, 3, false, false},   {"9a b", 1, 4, false, false}, {" a b ", 1, 4, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Loc::Bounded(c.text, c.start, c.end, c.wordKey), c.expected)
        << "[" << c.text << "] " << c.start << "-" << c.end;
}

TEST_F(LocPageTest, WordBytesAndPageKeys) {
  for (const char* s : {"a", "z", "A", "Z", "0", "9", "_", "abc"}) EXPECT_TRUE(Loc::IsWordByte(s)) << s;
  for (const char* s : {"", " ", "-", "/", ":", "@", "[", "`", "{", "'", "\"", "é", "¦"})
    EXPECT_FALSE(Loc::IsWordByte(s)) << s;

  const std::vector<std::pair<std::string, bool>> keys = {
      {"Fermer", true},  {"été", true},  // three characters, five bytes
      {"ét", false},     {"Go", false}, {"Ko", false},          {"Mo", false}, {" o", false},
      {"  Ko  ", false}, {"", false},   {" surlignages", true}, {"sur", true},
  };
  for (const auto& [key, expected] : keys) EXPECT_EQ(Loc::PageKey(key), expected) << "[" << key << "]";
}

}  // namespace
