#include "importexport/bookmark_readers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "core/loc.h"
#include "core/settings.h"
#include "support/french_test.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using testsupport::WriteText;

namespace {

// The interface texts of these tests are French.
using ImportReaders = testsupport::FrenchTest;

// One line per bookmark: "folder|title|address"; then the folders.
std::string Dump(const ImportData& data) {
  std::string out;
  for (std::size_t i = 0; i < data.BmURLs.size(); ++i)
    out += data.BmFolders[i] + "|" + data.BmTitles[i] + "|" + data.BmURLs[i] + "\n";
  out += "folders:";
  for (const std::string& folder : data.FolderNames) out += " [" + folder + "]";
  return out;
}

TEST_F(ImportReaders, ChromiumBookmarksFoldsTheTreeOntoOneFolderLevel) {
  const char* text = R"json({"roots": {
    "bookmark_bar": {"children": [
      {"type": "url", "name": "Bar", "url": "https://bar.test/"},
      {"type": "folder", "name": "A", "children": [
        {"type": "folder", "name": "B", "children": [
          {"type": "url", "name": "Deep", "url": "http://deep.test/"}]},
        {"type": "url", "name": "", "url": "https://untitled.test/"}]},
      {"type": "folder", "name": "Vide", "children": []},
      {"type": "separator"},
      {"type": "url", "name": "Script", "url": "javascript:alert(1)"}]},
    "other": {"children": [
      {"type": "url", "name": "Other", "url": "https://other.test/"},
      {"type": "folder", "name": "a", "children": [
        {"type": "URL", "name": "Again", "url": "https://again.test/"}]}]},
    "synced": {"children": [{"type": "url", "name": "Synced", "url": "https://synced.test/"}]}}})json";
  ImportData data;
  EXPECT_EQ(Importer::ParseChromiumBookmarks(text, data), "");
  EXPECT_EQ(Dump(data),
            "|Bar|https://bar.test/\n"
            "A|Deep|http://deep.test/\n"
            "A|https://untitled.test/|https://untitled.test/\n"
            "Autres favoris|Other|https://other.test/\n"
            "a|Again|https://again.test/\n"
            "folders: [A] [Vide] [Autres favoris]");
}

TEST_F(ImportReaders, ChromiumBookmarksStatusOfFilesThatAreNotBookmarks) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "error"},          {"[1, 2]", "error"}, {"{not json}", "error"}, {R"({"roots": 3})", "error"},
      {R"({"roots": {}})", ""},
  };
  for (const auto& [text, status] : cases) {
    ImportData data;
    EXPECT_EQ(Importer::ParseChromiumBookmarks(text, data), status) << text;
    EXPECT_TRUE(data.BmURLs.empty());
  }
  testsupport::TempHome home;
  ImportSource source;
  source.Kind = "chromium";
  source.Dir = (home.Root() / "profile").string();
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "missing");
  WriteText(home.Root() / "profile/Bookmarks", "  \n");
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "denied");
}

TEST_F(ImportReaders, HTMLBookmarksFirstRealFolderLevelBecomesTheFolder) {
  const char* html =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
      "  <DT><A HREF=\"https://top.test/\" ADD_DATE=\"1\">Top &amp; <b>bold</b></A>\n"
      "  <DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Barre de favoris</H3>\n"
      "  <DL><p>\n"
      "    <DT><a href=\"https://bar.test/?a=1&amp;b=2\">In the bar</a>\n"
      "    <DT><H3>Travail</H3>\n"
      "    <DL><p>\n"
      "      <DT><A HREF=\"https://work.test/\">Work\n spread</A>\n"
      "      <DT><H3>Sub</H3>\n"
      "      <DL><p><DT><A HREF=\"https://sub.test/\">&amp;lt;Sub&gt;</A></DL><p>\n"
      "      <DT><A HREF=\"https://after.test/\">After</A>\n"
      "    </DL><p>\n"
      "    <DT><H3>Vide</H3>\n"
      "    <DL><p></DL><p>\n"
      "  </DL><p>\n"
      "  <DT><A HREF='https://single.test/'>Single quotes</A>\n"
      "  <DT><A\nHREF=\"https://newline.test/\">Blank is a newline</A>\n"
      "  <DT><AHREF=\"https://glued.test/\">Glued</A>\n"
      "  <DT><A HREF=\"ftp://files.test/\">Ftp</A>\n"
      "</DL><p>\n";
  ImportData data;
  Importer::ParseHTMLBookmarks(html, data);
  EXPECT_EQ(Dump(data),
            "|Top & bold|https://top.test/\n"
            "|In the bar|https://bar.test/?a=1&b=2\n"
            "Travail|Work  spread|https://work.test/\n"
            "Travail|&lt;Sub>|https://sub.test/\n"
            "Travail|After|https://after.test/\n"
            "|Blank is a newline|https://newline.test/\n"
            "folders: [Travail] [Vide]");
}

TEST_F(ImportReaders, HTMLBookmarksContainerNamesAndEntities) {
  for (const char* name : {"Bookmarks Menu", " BOOKMARKS", "Barre personnelle", "Mozilla Toolbar",
                           "Favorites bar", "favoris", "Favorites"})
    EXPECT_TRUE(Importer::IsContainerName(name)) << name;
  for (const char* name : {"Mes favoris", "Travail", "Favorites 2"})
    EXPECT_FALSE(Importer::IsContainerName(name)) << name;
  EXPECT_EQ(Importer::HtmlDecode("&lt;b&gt; &quot;x&quot; &#39;y&apos; &amp;amp; &eacute;"),
            "<b> \"x\" 'y' &amp; &eacute;");
  EXPECT_EQ(Importer::StripTags("  <i>a</i> b <br> "), "a b");
}

TEST_F(ImportReaders, HTMLBookmarksFileStatus) {
  testsupport::TempHome home;
  ImportData data;
  ImportSource source = Importer::HTMLSource((home.Root() / "favoris.html").string());
  EXPECT_EQ(source.Kind, "html");
  EXPECT_EQ(source.Detail, "favoris.html");
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "missing");
  WriteText(source.FilePath, " \n ");
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "error");
  WriteText(source.FilePath, "<p>nothing here</p>");
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "");
}

void Exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

TEST_F(ImportReaders, FirefoxBookmarksReadsTheRootsInOrderFromACopy) {
  testsupport::TempHome home;
  const fs::path profile = home.Home() / ".mozilla/firefox/ab12.default-release";
  fs::create_directories(profile);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((profile / "places.sqlite").c_str(), &db), SQLITE_OK);
  Exec(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
  Exec(db,
       "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
       " position INTEGER, title TEXT, guid TEXT)");
  Exec(db,
       "INSERT INTO moz_places VALUES (1,'https://menu.test/'),(2,'https://tool.test/'),"
       "(3,'https://deep.test/'),(4,'place:sort=8'),(5,'https://unfiled.test/'),(6,'https://mobile.test/')");
  Exec(db,
       "INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),"
       "(2,2,NULL,1,0,'menu','menu________'),(3,2,NULL,1,1,'toolbar','toolbar_____'),"
       "(5,2,NULL,1,3,'unfiled','unfiled_____'),(6,2,NULL,1,4,'mobile','mobile______'),"
       "(10,1,1,2,0,'Menu link','m1'),(11,2,NULL,3,1,'Dev','f1'),(12,1,2,3,0,NULL,'t1'),"
       "(13,2,NULL,11,0,'Inner','f2'),(14,1,3,13,0,'Deep','d1'),(15,1,4,3,2,'Query','q1'),"
       "(16,3,NULL,3,3,NULL,'s1'),(17,1,5,5,0,'Loose','u1'),(18,1,6,6,0,'Phone','p1'),"
       "(19,2,NULL,2,1,'dev','f3')");
  sqlite3_close(db);

  ImportSource source;
  source.Kind = "firefox";
  source.Dir = profile.string();
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "");
  EXPECT_EQ(Dump(data),
            "|https://tool.test/|https://tool.test/\n"
            "Dev|Deep|https://deep.test/\n"
            "Menu des favoris|Menu link|https://menu.test/\n"
            "Autres favoris|Loose|https://unfiled.test/\n"
            "folders: [Dev] [Menu des favoris] [Autres favoris]");

  ImportSource empty = source;
  empty.Dir = (home.Root() / "none").string();
  EXPECT_EQ(Importer::ReadBookmarks(empty, data), "missing");
}

TEST_F(ImportReaders, ImportSourcesDetectsChromiumAndFirefoxProfilesThatHoldBookmarks) {
  testsupport::TempHome home;
  const fs::path config = home.Home() / ".config";
  WriteText(config / "google-chrome/Default/Bookmarks", "{}");
  WriteText(config / "google-chrome/Profile 1/Bookmarks", "{}");
  WriteText(config / "google-chrome/Profile 2/History", "");
  WriteText(config / "google-chrome/Local State",
            R"({"profile": {"info_cache": {"Default": {"name": "Personne 1"}, "Profile 1": {}}}})");
  WriteText(config / "chromium/Default/Bookmarks", "{}");
  WriteText(config / "chromium/Local State", "{broken}");
  WriteText(home.Home() / ".mozilla/firefox/ab12.default-release/places.sqlite", "");
  WriteText(home.Home() / ".mozilla/firefox/monprofil/places.sqlite", "");
  WriteText(home.Home() / ".mozilla/firefox/empty.profile/prefs.js", "");

  std::string seen;
  for (const ImportSource& s : Importer::Detect()) seen += s.Name + " / " + s.Kind + " / " + s.Detail + "\n";
  EXPECT_EQ(seen,
            "Google Chrome / chromium / Profil « Personne 1 »\n"
            "Google Chrome / chromium / Profil «  »\n"
            "Chromium / chromium / Favoris et historique\n"
            "Firefox / firefox / Profil « default-release »\n"
            "Firefox / firefox / Profil « monprofil »\n");
  EXPECT_EQ(Importer::HexColor("4285F4").value, platform::Color::RGB(66, 133, 244).value);
  EXPECT_EQ(Importer::HexColor("").value, platform::Color::RGB(0, 0, 0).value);
}

}  // namespace
