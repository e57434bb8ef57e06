#include "importexport/exporter.h"

#include <gtest/gtest.h>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "importexport/bookmark_readers.h"
#include "support/french_test.h"

namespace {

class ExporterTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    Settings::FavTitles = {"A & <B>", "Outils", "Vide", "Dans outils", " "};
    Settings::FavURLs = {"https://a.test/?x=1&y=\"2\"", "", "", "https://tools.test/", "https://blank.test/"};
    Settings::FavFolders = {"", "", "", "OUTILS", ""};
    Settings::HistURLs = {"https://h.test/"};
    Settings::HistTitles = {"L'histoire"};
  }
};

TEST_F(ExporterTest, BookmarkFileOfTheFavorites) {
  EXPECT_EQ(Exporter::BuildHTML(true, false),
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
  const std::string with_history = Exporter::BuildHTML(false, true);
  EXPECT_NE(with_history.find("    <DT><H3>Historique Dorv Web</H3>\n    <DL><p>\n"
                              "        <DT><A HREF=\"https://h.test/\">L'histoire</A>\n    </DL><p>\n"),
            std::string::npos);
  Settings::HistURLs.clear();
  EXPECT_EQ(Exporter::BuildHTML(false, true).find("Historique"), std::string::npos);
}

TEST_F(ExporterTest, TheFileImportsBackAsTheSameFavorites) {
  ImportData data;
  Importer::ParseHTMLBookmarks(Exporter::BuildHTML(true, false), data);
  ASSERT_EQ(data.BmURLs, (std::vector<std::string>{"https://a.test/?x=1&y=\"2\"", "https://tools.test/",
                                                   "https://blank.test/"}));
  EXPECT_EQ(data.BmTitles[0], "A & <B>");
  EXPECT_EQ(data.BmFolders, (std::vector<std::string>{"", "Outils", ""}));
  EXPECT_EQ(data.FolderNames, (std::vector<std::string>{"Outils", "Vide"}));
}

TEST_F(ExporterTest, CountsAndWriting) {
  EXPECT_EQ(Exporter::FavoriteCount(), 3);
  EXPECT_EQ(Exporter::FolderCount(), 2);
  EXPECT_EQ(Exporter::HistoryCount(), 1);
  EXPECT_EQ(Exporter::Plural(0, "favori", "favoris"), "0 favori");
  EXPECT_EQ(Exporter::Plural(1, "favori", "favoris"), "1 favori");
  EXPECT_EQ(Exporter::Plural(2, "favori", "favoris"), "2 favoris");

  const std::string path = (home_.Root() / "export.html").string();
  testsupport::WriteText(path, "old contents that are longer");
  EXPECT_EQ(Exporter::WriteFile(path, "new"), "");
  EXPECT_EQ(testsupport::ReadText(path), "new");
  EXPECT_EQ(Exporter::WriteFile(std::nullopt, "x"), "Aucun emplacement choisi.");
  EXPECT_NE(Exporter::WriteFile((home_.Root() / "no/such/folder/x.html").string(), "x"), "");
}

}  // namespace
