/*
 * Checks the exporter, which writes favorites and history as a bookmark HTML file or a
 * semicolon-separated table. The tests fill the favorites store and the history settings, build
 * the text in memory and compare it. WriteFile is tested apart, and one test reads the written
 * file back through the importer so that both sides keep agreeing on the format. Expected texts
 * are French, so the base fixture's setup has to run before the data is filled in.
 */
#include "importexport/exporter.h"

#include <gtest/gtest.h>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/setting_values.h"
#include "favorites/favorites_store.h"
#include "importexport/bookmark_readers.h"
#include "importexport/import_sources.h"
#include "support/french_test.h"
#include "support/profile_stores.h"

namespace {

class ExporterTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // The three lists are titles, addresses and folders, row by row; a row without an address is a
    // folder. "Dans outils" names its folder "OUTILS" to test matching without case, and the last
    // title is a single blank.
    testsupport::Favs().SetRows({"A & <B>", "Outils", "Vide", "Dans outils", " "}, {"https://a.test/?x=1&y=\"2\"", "", "", "https://tools.test/", "https://blank.test/"}, {"", "", "", "OUTILS", ""});
    Settings::History().EditURLs() = {"https://h.test/"};
    Settings::History().EditTitles() = {"L'histoire"};
  }
};

TEST_F(ExporterTest, BookmarkFileOfTheFavorites) {
  // The blank title is replaced by the address, and the folder heading takes the spelling of the
  // folder row. Markup characters in titles and addresses are escaped. Vide still gets its empty
  // list.
  EXPECT_EQ(Exporter::BuildHTML(testsupport::Favs(), true, false),
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
            "<!-- Fichier généré par Dorv Web -->\n"
            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
            "<TITLE>Favoris</TITLE>\n"
            "<H1>Favoris</H1>\n"
            "<DL><p>\n"
            "    <DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Barre de favoris</H3>\n"
            "    <DL><p>\n"
            "        <DT><A HREF=\"https://a.test/?x=1&amp;y=&quot;2&quot;\">A &amp; &lt;B&gt;</A>\n"
            "        <DT><H3>Outils</H3>\n"
            "        <DL><p>\n"
            "            <DT><A HREF=\"https://tools.test/\">Dans outils</A>\n"
            "        </DL><p>\n"
            "        <DT><H3>Vide</H3>\n"
            "        <DL><p>\n"
            "        </DL><p>\n"
            "        <DT><A HREF=\"https://blank.test/\">https://blank.test/</A>\n"
            "    </DL><p>\n"
            "</DL><p>\n");
  const std::string with_history = Exporter::BuildHTML(testsupport::Favs(), false, true);
  EXPECT_NE(with_history.find("    <DT><H3>Historique Dorv Web</H3>\n    <DL><p>\n"
                              "        <DT><A HREF=\"https://h.test/\">L'histoire</A>\n    </DL><p>\n"),
            std::string::npos);
  // With no history the whole section goes, heading included.
  Settings::History().EditURLs().clear();
  EXPECT_EQ(Exporter::BuildHTML(testsupport::Favs(), false, true).find("Historique"), std::string::npos);
}

TEST_F(ExporterTest, AFavoriteIsWrittenUnderItsFolderWhateverTheLetterCase) {
  // Accented capitals must match as well: "ÉTÉ" finds "Été", which a comparison folding only ASCII
  // letters would miss.
  testsupport::Favs().SetRows({"Été", "Sous été", "Ailleurs", "Autre"}, {"", "https://ete.test/", "https://ailleurs.test/", ""}, {"", "ÉTÉ", "Nulle part", ""});
  const std::string html = Exporter::BuildHTML(testsupport::Favs(), true, false);
  EXPECT_NE(html.find("        <DT><H3>Été</H3>\n        <DL><p>\n"
                      "            <DT><A HREF=\"https://ete.test/\">Sous été</A>\n        </DL><p>\n"
                      "        <DT><H3>Autre</H3>\n        <DL><p>\n        </DL><p>\n"),
            std::string::npos);
  EXPECT_EQ(html.find("ailleurs.test"), std::string::npos);  // its folder is not in the store
}

TEST_F(ExporterTest, TheWrittenFileImportsBackAsTheSameFavorites) {
  const std::string path = (home_.Root() / "Favoris Dorv Web.html").string();
  ASSERT_EQ(Exporter::WriteFile(path, Exporter::BuildHTML(testsupport::Favs(), true, false)), "");
  ImportData data;
  ASSERT_EQ(Importer::ReadBookmarks(Importer::HTMLSource(path), data), "");
  // This is an ASSERT because BmTitles[0] is read next. "Barre de favoris" is gone after the
  // import since the reader treats it as a container, and the folder returns as "Outils", not
  // "OUTILS".
  ASSERT_EQ(data.BmURLs, (std::vector<std::string>{"https://a.test/?x=1&y=\"2\"", "https://tools.test/",
                                                   "https://blank.test/"}));
  EXPECT_EQ(data.BmTitles[0], "A & <B>");
  EXPECT_EQ(data.BmFolders, (std::vector<std::string>{"", "Outils", ""}));
  EXPECT_EQ(data.FolderNames, (std::vector<std::string>{"Outils", "Vide"}));
}

TEST_F(ExporterTest, CountsAndWriting) {
  EXPECT_EQ(Exporter::FavoriteCount(testsupport::Favs()), 3);
  EXPECT_EQ(Exporter::FolderCount(testsupport::Favs()), 2);
  EXPECT_EQ(Exporter::HistoryCount(), 1);

  const std::string path = (home_.Root() / "export.html").string();
  // The old text is longer than the new one, so a write that did not cut the file would leave a
  // tail behind.
  testsupport::WriteText(path, "old contents that are longer");
  EXPECT_EQ(Exporter::WriteFile(path, "new"), "");
  EXPECT_EQ(testsupport::ReadText(path), "new");
  EXPECT_EQ(Exporter::WriteFile(std::nullopt, "x"), "Aucun emplacement choisi.");
  // The parent folders are not created. Only a non-empty message is required, not its wording.
  EXPECT_NE(Exporter::WriteFile((home_.Root() / "no/such/folder/x.html").string(), "x"), "");
}

TEST(ExporterCell, ValuesBecomeSafeTableCells) {
  // A leading =, +, -, @ or tab gets an apostrophe, so a spreadsheet takes the cell as text; after
  // a blank it does not. A semicolon or quote puts the cell in quotes and doubles inner ones. Each
  // CR or LF becomes one blank, so CRLF gives two. The apostrophe is added before the quoting:
  // "=A1;B1" becomes "'=A1;B1" inside the quotes.
  const struct {
    const char* value;
    const char* cell;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"=SUM(A1:A2)", "'=SUM(A1:A2)"},
      {"+33 1 23", "'+33 1 23"},
      {"-42", "'-42"},
      {"@cmd", "'@cmd"},
      {"\t=1", "'\t=1"},
      {" =1", " =1"},
      {"a;b", "\"a;b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"one\rtwo", "one two"},
      {"one\ntwo", "one two"},
      {"one\r\ntwo", "one  two"},
      {"=A1;B1", "\"'=A1;B1\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Exporter::Cell(c.value), c.cell) << c.value;
}

TEST_F(ExporterTest, TableOfFavoritesAndHistory) {
  Settings::History().EditURLs() = {"https://h.test/", "https://x.test/?a=1;b=2"};
  Settings::History().EditTitles() = {"L'histoire"};  // the second entry has no title yet
  const std::string bom = "\xEF\xBB\xBF";
  // Folder rows are left out, and the folder and title cells keep the stored text, so "OUTILS" and
  // the blank title stay as they are, unlike in the HTML. The address ending in "2" closes with
  // three quotes: two for the doubled one and one for the cell. The history entry without a title
  // gets an empty cell.
  EXPECT_EQ(Exporter::BuildCSV(testsupport::Favs(), true, true), bom +
                                                "Type;Dossier;Titre;Adresse\r\n"
                                                "Favori;;A & <B>;\"https://a.test/?x=1&y=\"\"2\"\"\"\r\n"
                                                "Favori;OUTILS;Dans outils;https://tools.test/\r\n"
                                                "Favori;; ;https://blank.test/\r\n"
                                                "Historique;;L'histoire;https://h.test/\r\n"
                                                "Historique;;;\"https://x.test/?a=1;b=2\"\r\n");
  Settings::History().EditURLs().clear();
  EXPECT_EQ(Exporter::BuildCSV(testsupport::Favs(), false, true), bom + "Type;Dossier;Titre;Adresse\r\n");

  // The type cells follow the interface language, the header does not.
  Settings::Current().AppLanguage = "en";
  Loc::testing::Reset();
  Settings::History().EditURLs() = {"https://h.test/"};
  const std::string english = Exporter::BuildCSV(testsupport::Favs(), true, true);
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(english.rfind(bom + "Type;Dossier;Titre;Adresse\r\nBookmark;;", 0), 0u);
  EXPECT_NE(english.find("\r\nHistory;;L'histoire;https://h.test/\r\n"), std::string::npos);
}

}  // namespace
