/*
 * Checks how the importer turns browser bookmark files into one flat ImportData: Chromium JSON,
 * exported HTML, the Firefox places database and Safari property lists. It also checks which
 * browser profiles Detect finds under a home folder. The tests write small files into temporary
 * folders, call a parser directly or go through ReadBookmarks with an ImportSource, and compare
 * the result as text. An empty status means success; "missing", "error" and "denied" tell failures
 * apart. Importer::LastDetail is shared between reads, so it must be checked right after the read
 * it belongs to. Folder names are French unless a test switches the language first.
 */
#include "importexport/bookmark_readers.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/loc.h"
#include "core/settings_language.h"
#include "importexport/importer.h"
#include "support/french_test.h"
#include "support/run_as_nobody.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using testsupport::WriteText;

namespace {

// The interface texts of these tests are French.
using ImportReaders = testsupport::FrenchTest;

// One line per bookmark: "folder|title|address"; then the folders.
std::string Dump(const ImportData& data) {
  std::string out;
  // BmFolders and BmTitles are read with the index of BmURLs, so a parser must append to the three
  // lists together; a missing title or folder would make this loop read past the end.
  for (std::size_t i = 0; i < data.BmURLs.size(); ++i)
    out += data.BmFolders[i] + "|" + data.BmTitles[i] + "|" + data.BmURLs[i] + "\n";
  out += "folders:";
  // FolderNames is printed apart from the links because it also holds folders without one, such as
  // Vide, which the lines above could not show.
  for (const std::string& folder : data.FolderNames) out += " [" + folder + "]";
  return out;
}

TEST_F(ImportReaders, ChromiumBookmarksFoldsTheTreeOntoOneFolderLevel) {
  // The tree holds one case per rule. Deep lies in A/B but is filed under A, and B makes no
  // folder. The link without a name takes its address as title. The separator and the javascript:
  // address are dropped, while the type "URL" in capitals still counts as a link.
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
  // Links directly in the bar get no folder; loose links of the other two roots go into a folder
  // named after the root. The second folder "a" adds no entry to FolderNames, since "A" differs
  // only in case, but its link keeps the spelling "a". Anything that files links by folder must
  // therefore compare names without regard to case.
  EXPECT_EQ(Dump(data),
            "|Bar|https://bar.test/\n"
            "A|Deep|http://deep.test/\n"
            "A|https://untitled.test/|https://untitled.test/\n"
            "Autres favoris|Other|https://other.test/\n"
            "a|Again|https://again.test/\n"
            "Favoris mobiles|Synced|https://synced.test/\n"
            "folders: [A] [Vide] [Autres favoris] [Favoris mobiles]");
}

TEST_F(ImportReaders, ChromiumBookmarksStatusOfFilesThatAreNotBookmarks) {
  // The roots must be an object for the text to count as bookmarks. An object with no root in it
  // is a valid, empty list, so it gives the empty status and no links.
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
  // The profile folder does not exist yet, which is "missing". Once a Bookmarks file is there,
  // blank content is an "error" instead.
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "missing");
  WriteText(home.Root() / "profile/Bookmarks", "  \n");
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "error");  // empty is no refusal
}

TEST_F(ImportReaders, HTMLBookmarksFirstRealFolderLevelBecomesTheFolder) {
  // "Barre de favoris" is a container, so its links get no folder and Travail, one level down,
  // counts as the first real folder. Sub folds into Travail, and After shows that closing Sub
  // returns to Travail and not to the top. The AHREF tag is no link because no blank follows the
  // A, and the ftp address is dropped.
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
  // Entities are decoded once: "&amp;lt;Sub&gt;" becomes "&lt;Sub>" and not "<Sub>". The line
  // break in "Work\n spread" turns into a blank and the blank after it stays, hence two spaces.
  // Vide has no link but is still listed.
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
  // The names match whole, without regard to case or outer blanks: " BOOKMARKS" is a container.
  // "Mes favoris" and "Favorites 2" merely contain such a name, so they stay folders of the user;
  // a substring search would lose them.
  for (const char* name : {"Bookmarks Menu", " BOOKMARKS", "Barre personnelle", "Mozilla Toolbar",
                           "Favorites bar", "favoris", "Favorites", "Favorietenbalk", "Favoritenleiste",
                           "Barra de favoritos", "Barra dei preferiti", "Pasek ulubionych"})
    EXPECT_TRUE(Importer::IsContainerName(name)) << name;
  for (const char* name : {"Mes favoris", "Travail", "Favorites 2"})
    EXPECT_FALSE(Importer::IsContainerName(name)) << name;
  // One pass only, so "&amp;amp;" gives "&amp;". An entity the decoder does not know, here
  // "&eacute;", stays as written.
  EXPECT_EQ(Importer::HtmlDecode("&lt;b&gt; &quot;x&quot; &#39;y&apos; &amp;amp; &eacute;"),
            "<b> \"x\" 'y' &amp; &eacute;");
  // Removing the tags leaves blanks at both ends, which are trimmed too; the blank between the
  // words remains.
  EXPECT_EQ(Importer::StripTags("  <i>a</i> b <br> "), "a b");
}

// A file of tests/importexport/fixtures.
std::string Fixture(const std::string& name) {
  // The path starts from the source folder set at build time, so the fixtures are found whatever
  // directory the tests run in.
  return std::string(DORV_SOURCE_DIR) + "/../tests/importexport/fixtures/" + name;
}

TEST_F(ImportReaders, HTMLBookmarksFileStatusNamesTheFileThatGaveNothing) {
  // The file's text (nullptr: none): status and detail.
  const struct {
    // A null text means that no file is written, which differs from a blank file: the first is
    // "missing", the second an "error", though both share one message.
    const char* text;
    const char* status;
    const char* detail;
  } cases[] = {
      {nullptr, "missing", "Impossible de lire favoris.html"},
      {" \n ", "error", "Impossible de lire favoris.html"},
      {"<p>nothing here</p>", "error", "Aucun favori trouvé dans favoris.html"},
      // A heading whose list tag is cut off at the end opens no folder.
      {"<DL><DT><H3>Cut</H3>\n<DL", "error", "Aucun favori trouvé dans favoris.html"},
      {"<DL><DT><H3>Vide</H3><DL></DL></DL>", "", ""},  // an empty folder is something
  };
  for (const auto& c : cases) {
    // A new home for each case keeps the file of one case from being found by the next, which
    // matters for the case that expects none.
    testsupport::TempHome home;
    ImportSource source = Importer::HTMLSource((home.Root() / "favoris.html").string());
    EXPECT_EQ(source.Kind, "html");
    EXPECT_EQ(source.Detail, "favoris.html");
    if (c.text) WriteText(source.FilePath, c.text);
    ImportData data;
    EXPECT_EQ(Importer::ReadBookmarks(source, data), c.status) << (c.text ? c.text : "(none)");
    // The detail is compared on success as well, so a message left by the preceding case would
    // show up here.
    EXPECT_EQ(Importer::LastDetail, c.detail) << (c.text ? c.text : "(none)");
  }
}

TEST_F(ImportReaders, AnHTMLFileThatCannotBeReadIsAFailureThatNamesIt) {
  const fs::path shared = testsupport::SharedFolder(home_.Root());
  // A folder where the file should be: no one reads it as a file, root included.
  const fs::path folder = shared / "dossier.html";
  fs::create_directories(folder);
  // A folder at the path exists, so the status is "error" and not "missing"; the message names
  // only the last part of the path.
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(Importer::HTMLSource(folder.string()), data), "error");
  EXPECT_EQ(Importer::LastDetail, "Impossible de lire dossier.html");
  // A file this user may not read: a failure, not the permissions of a profile.
  const fs::path file = shared / "prive.html";
  WriteText(file, "<DL><DT><A HREF=\"https://a.test/\">A</A></DL>");
  chmod(file.c_str(), 0600);
  // Mode 0600 keeps other users out, so the read runs as another user. Status and detail are
  // joined into one string because the lambda hands back a single value, and both must come from
  // the read made as that user.
  EXPECT_EQ(testsupport::AsNobody([&] {
              ImportData mine;
              return Importer::ReadBookmarks(Importer::HTMLSource(file.string()), mine) + "|" + Importer::LastDetail;
            }),
            "error|Impossible de lire prive.html");
}

TEST_F(ImportReaders, AByteOrderMarkDecidesTheEncodingOfAnHTMLFile) {
  // Both byte orders must give the same text. The list covers accents in an address, characters of
  // three bytes in UTF-8 and an emoji, which takes two UTF-16 units and breaks if each unit is
  // converted alone.
  const std::string expected =
      "Été à Zürich|Crème brûlée ☕|https://café.test/crème\n"
      "Été à Zürich|東京の天気|https://tokyo.test/\n"
      "|مرحبا 🌍|https://arabic.test/\n"
      "folders: [Été à Zürich]";
  for (const char* name : {"utf16le_bookmarks.html", "utf16be_bookmarks.html"}) {
    ImportData data;
    EXPECT_EQ(Importer::ReadBookmarks(Importer::HTMLSource(Fixture(name)), data), "") << name;
    EXPECT_EQ(Dump(data), expected) << name;
  }
  // UTF-8 with its mark, whatever the head declares.
  const fs::path file = home_.Root() / "marked.html";
  // The mark and the declaration disagree on purpose. If windows-1252 won, the two bytes C3 A9
  // would be read as "Ã©" and the title would not be "été".
  WriteText(file, "\xEF\xBB\xBF<meta charset=\"windows-1252\"><DL><DT><A HREF=\"https://a.test/\">\xC3\xA9t\xC3\xA9</A></DL>");
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(Importer::HTMLSource(file.string()), data), "");
  EXPECT_EQ(data.BmTitles, (std::vector<std::string>{"été"}));
}

void Exec(sqlite3* db, const char* sql) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the later statements
  // still run. The SQL text in the message tells which one failed first.
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

TEST_F(ImportReaders, FirefoxBookmarksReadsTheRootsInOrderFromACopy) {
  testsupport::TempHome home;
  const fs::path profile = home.Home() / ".mozilla/firefox/ab12.default-release";
  fs::create_directories(profile);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((profile / "places.sqlite").c_str(), &db), SQLITE_OK);
  // Only the columns listed here exist, so a reader that asks for another column of these tables
  // fails this test.
  Exec(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
  Exec(db,
       "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
       " position INTEGER, title TEXT, guid TEXT)");
  Exec(db,
       "INSERT INTO moz_places VALUES (1,'https://menu.test/'),(2,'https://tool.test/'),"
       "(3,'https://deep.test/'),(4,'place:sort=8'),(5,'https://unfiled.test/'),(6,'https://mobile.test/')");
  // In these rows type 1 is a link whose fk points into moz_places, type 2 a folder and type 3 a
  // separator. Row 12 is toolbar position 0 with a NULL title, and row 14 sits in Inner (13),
  // which sits in Dev (11). Row 15 is a place: query, and row 19 is an empty "dev" in the menu.
  Exec(db,
       "INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),"
       "(2,2,NULL,1,0,'menu','menu________'),(3,2,NULL,1,1,'toolbar','toolbar_____'),"
       "(5,2,NULL,1,3,'unfiled','unfiled_____'),(6,2,NULL,1,4,'mobile','mobile______'),"
       "(10,1,1,2,0,'Menu link','m1'),(11,2,NULL,3,1,'Dev','f1'),(12,1,2,3,0,NULL,'t1'),"
       "(13,2,NULL,11,0,'Inner','f2'),(14,1,3,13,0,'Deep','d1'),(15,1,4,3,2,'Query','q1'),"
       "(16,3,NULL,3,3,NULL,'s1'),(17,1,5,5,0,'Loose','u1'),(18,1,6,6,0,'Phone','p1'),"
       "(19,2,NULL,2,1,'dev','f3')");
  // The test's own connection is closed first, so the reader meets a finished database that no one
  // else holds open.
  sqlite3_close(db);

  ImportSource source;
  source.Kind = "firefox";
  source.Dir = profile.string();
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "");
  // The toolbar comes first although the menu has the lower id and position. Row 12 precedes Dev
  // by position, not by id, and shows its address for want of a title. Deep climbs from Inner to
  // Dev. The query and the separator give nothing, and "dev" adds no folder because Dev is already
  // there.
  EXPECT_EQ(Dump(data),
            "|https://tool.test/|https://tool.test/\n"
            "Dev|Deep|https://deep.test/\n"
            "Menu des favoris|Menu link|https://menu.test/\n"
            "Autres favoris|Loose|https://unfiled.test/\n"
            "Favoris mobiles|Phone|https://mobile.test/\n"
            "folders: [Dev] [Menu des favoris] [Autres favoris] [Favoris mobiles]");

  ImportSource empty = source;
  empty.Dir = (home.Root() / "none").string();
  EXPECT_EQ(Importer::ReadBookmarks(empty, data), "missing");
}

TEST_F(ImportReaders, ImportSourcesDetectsChromiumAndFirefoxProfilesThatHoldBookmarks) {
  testsupport::TempHome home;
  const fs::path config = home.Home() / ".config";
  // A Chromium profile counts only if it has a Bookmarks file, so Profile 2 with its History alone
  // is left out. In the same way, empty.profile has no places.sqlite and is not listed. The empty
  // places.sqlite files are enough, as detection goes by their presence.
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
  // The detail uses the name from Local State. Profile 1 has an entry there without a name, hence
  // the empty quotes; a Local State that cannot be parsed gives the general text. For Firefox the
  // part up to the first dot is cut, so "ab12.default-release" becomes "default-release", while
  // "monprofil" has no dot and stays whole.
  EXPECT_EQ(seen,
            "Google Chrome / chromium / Profil « Personne 1 »\n"
            "Google Chrome / chromium / Profil «  »\n"
            "Chromium / chromium / Favoris et historique\n"
            "Firefox / firefox / Profil « default-release »\n"
            "Firefox / firefox / Profil « monprofil »\n");
  // Each pair of digits is one channel: 42 is 66, 85 is 133 and F4 is 244. An empty string gives
  // black.
  EXPECT_EQ(Importer::HexColor("4285F4").value, platform::Color::RGB(66, 133, 244).value);
  EXPECT_EQ(Importer::HexColor("").value, platform::Color::RGB(0, 0, 0).value);
}

TEST_F(ImportReaders, EnglishNamesEachBrowsersOwnFoldersAndProfilesInEnglish) {
  // The language is changed before ImportTexts::Translated() is called, because that call picks
  // the folder names the parser will use. Taken earlier, the names would be French.
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  ImportData data;
  data.Texts = ImportTexts::Translated();
  ASSERT_EQ(Importer::ParseChromiumBookmarks(
                R"({"roots": {"other": {"children": [{"type": "url", "name": "O", "url": "https://o.test/"}]},)"
                R"( "synced": {"children": [{"type": "url", "name": "P", "url": "https://p.test/"}]}}})",
                data),
            "");
  EXPECT_EQ(Dump(data),
            "Other bookmarks|O|https://o.test/\nMobile bookmarks|P|https://p.test/\n"
            "folders: [Other bookmarks] [Mobile bookmarks]");
  WriteText(home_.Home() / ".mozilla/firefox/x1.default-esr/places.sqlite", "");
  WriteText(home_.Home() / ".config/chromium/Default/Bookmarks", "{}");
  std::string seen;
  for (const ImportSource& s : Importer::Detect()) seen += s.Detail + "\n";
  // Chromium is listed before Firefox although its file was written second: the order comes from
  // the detector, not from the disk.
  EXPECT_EQ(seen, "Bookmarks and history\nProfile “default-esr”\n");
}

TEST_F(ImportReaders, ChromiumBookmarksOfEveryDepthFoldOntoTheirTopFolder) {
  // A folder chain far deeper than any recursion could follow.
  constexpr int kDepth = 5000;
  std::string tree;
  for (int level = 0; level < kDepth; ++level)
    tree += R"({"type": "folder", "name": "L)" + std::to_string(level) + R"(", "children": [)";
  tree += R"({"type": "url", "name": "Bottom", "url": "https://bottom.test/"})";
  for (int level = 0; level < kDepth; ++level) tree += "]}";
  // After follows the whole chain at bar level. Its empty folder in the result shows that the
  // reader leaves L0 again once 5000 levels have closed, and FolderNames holds L0 alone because
  // the deeper folders fold into it.
  const std::string text = R"({"roots": {"bookmark_bar": {"children": [)" + tree +
                           R"(, {"type": "url", "name": "After", "url": "https://after.test/"}]}}})";
  ImportData data;
  ASSERT_EQ(Importer::ParseChromiumBookmarks(text, data), "");
  EXPECT_EQ(Dump(data), "L0|Bottom|https://bottom.test/\n|After|https://after.test/\nfolders: [L0]");
}

TEST_F(ImportReaders, OnlyARefusedReadIsDenied) {
  // Bookmarks file content (nullptr: none), its mode: the status.
  const struct {
    const char* text;
    // The mode matters only for the file with 0600: valid content that the other user may not open
    // is "denied". Content that opens but cannot be used stays an "error". Failure messages print
    // the mode in decimal, so 0600 appears as 384.
    mode_t mode;
    const char* status;
  } cases[] = {
      {nullptr, 0644, "missing"}, {"", 0644, "error"},  {"  \n", 0644, "error"},
      {"{bro", 0644, "error"},    {"{\"roots\": {}}", 0600, "denied"},
      {"{\"roots\": {}}", 0644, ""},
  };
  const fs::path shared = testsupport::SharedFolder(home_.Root());
  int n = 0;
  for (const auto& c : cases) {
    const fs::path profile = shared / ("p" + std::to_string(n++));
    fs::create_directories(profile);
    // The other user must be able to enter the folder. Without this the missing file and the
    // unreadable one could not be told apart reliably, since a closed folder refuses both.
    chmod(profile.c_str(), 0755);
    if (c.text) {
      WriteText(profile / "Bookmarks", c.text);
      // Setting the mode after writing makes the result independent of the umask.
      chmod((profile / "Bookmarks").c_str(), c.mode);
    }
    ImportSource source;
    source.Kind = "chromium";
    source.Dir = profile.string();
    ImportData data;
    EXPECT_EQ(testsupport::AsNobody([&] { return Importer::ReadBookmarks(source, data); }), c.status)
        << (c.text ? c.text : "(none)") << " " << c.mode;
  }
}

TEST_F(ImportReaders, HTMLFileInADeclaredCharacterSetKeepsItsAccents) {
  // The declaration, the file's bytes: the folder and title read.
  const struct {
    const char* head;
    // The bytes are given as escapes so that the encoding of this source file plays no part. A hex
    // escape takes in every hex digit that follows, so "\xDF" and "e" are separate literals;
    // joined, they would form one escape too large for a char.
    std::string body;
    const char* folder;
    const char* title;
  } cases[] = {
      {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
       "<H3>Caf\xE9s</H3><DL><DT><A HREF=\"https://a.test/\">R\xE9sum\xE9 \x80</A></DL>", "Cafés", "Résumé €"},
      {"<meta charset='ISO-8859-1'>", "<H3>Gr\xFC\xDF" "e</H3><DL><DT><A HREF=\"https://a.test/\">\xE0</A></DL>",
       "Grüße", "à"},
      {"<META CONTENT=\"text/html; charset=UTF-8\">",
       "<H3>Caf\xC3\xA9</H3><DL><DT><A HREF=\"https://a.test/\">\xC3\xA0</A></DL>", "Café", "à"},
      // No declaration, or one that names no known set: the bytes as they
      // are, the bad ones replaced.
      {"", "<H3>Caf\xE9</H3><DL><DT><A HREF=\"https://a.test/\">x</A></DL>", "Caf\xEF\xBF\xBD", "x"},
      {"<meta charset=\"no-such-set\">", "<H3>Caf\xE9</H3><DL><DT><A HREF=\"https://a.test/\">x</A></DL>",
       "Caf\xEF\xBF\xBD", "x"},
  };
  for (const auto& c : cases) {
    const fs::path file = home_.Root() / "bookmarks.html";
    WriteText(file, std::string("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n") + c.head + "\n<DL><p>\n" + c.body + "\n</DL>\n");
    ImportData data;
    // The file is written anew for each case, with the declaration ahead of the list. In
    // windows-1252 the byte 80 is the euro sign and E9 is é. With no usable declaration a lone E9
    // is invalid UTF-8 and becomes EF BF BD, the replacement character.
    ASSERT_EQ(Importer::ReadBookmarks(Importer::HTMLSource(file.string()), data), "") << c.head;
    EXPECT_EQ(data.FolderNames, (std::vector<std::string>{c.folder})) << c.head;
    ASSERT_EQ(data.BmTitles.size(), 1u) << c.head;
    EXPECT_EQ(data.BmTitles[0], c.title) << c.head;
  }
}

// Safari's list as XML, its nodes written out.
std::string SafariXml(const std::string& children) {
  // The children go in as written, so callers pass complete nodes with their XML escaping already
  // done.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict>\n<key>Title</key><string></string>\n"
         "<key>WebBookmarkFileVersion</key><integer>1</integer>\n<key>Children</key><array>\n" +
         children + "</array></dict></plist>\n";
}

std::string Leaf(const std::string& title, const std::string& url, const std::string& extra = "") {
  // An empty title leaves out the whole URIDictionary instead of writing an empty one, so the
  // reader has to cope with the missing key.
  return "<dict><key>WebBookmarkType</key><string>WebBookmarkTypeLeaf</string>" +
         (title.empty() ? "" : "<key>URIDictionary</key><dict><key>title</key><string>" + title + "</string></dict>") +
         "<key>URLString</key><string>" + url + "</string>" + extra + "</dict>\n";
}

std::string List(const std::string& title, const std::string& children, const std::string& extra = "") {
  // The extra keys stand before Children, so a reader must skip their values before it reaches the
  // nodes. An empty list still writes its Children array.
  return "<dict><key>WebBookmarkType</key><string>WebBookmarkTypeList</string><key>Title</key><string>" + title +
         "</string>" + extra + "<key>Children</key><array>\n" + children + "</array></dict>\n";
}

std::string Binary(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  // This can only be an EXPECT, since an ASSERT returns without a value and the function has to
  // return a string.
  EXPECT_NE(root, nullptr);
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  // The bytes are copied by length because a binary list can contain zero bytes, which would end a
  // C string early. The copy comes before both releases.
  std::string out(bytes, length);
  free(bytes);
  plist_free(root);
  return out;
}

TEST_F(ImportReaders, SafariListsFoldTheirSectionsAsXmlOrBinary) {
  const std::string kData = "<key>icon</key><data>AAECAwQ=</data><key>added</key><date>2024-01-02T03:04:05Z</date>";
  const std::string kSpreadData = "<key>Sync</key><data>\n\tAAEC\n\tAwQF\n\t</data>";
  // Only the bar and menu sections are meant to be read: History, the reading list and the loose
  // link beside the sections leave no trace. The data and date values must be skipped without
  // upsetting the nodes around them, including data spread over several lines.
  const std::string xml = SafariXml(
      List("History", Leaf("Hidden", "https://history.test/")) +
      List("BookmarksBar",
           Leaf("Bar link", "https://bar.test/", kData) +
               List("Dev", Leaf("Docs", "https://docs.test/") +
                               List("Inner", List("Deeper", Leaf("Deep", "https://deep.test/", kSpreadData)))) +
               List("Empty", "") + Leaf("", "https://untitled.test/") + Leaf("Script", "javascript:void(0)"),
           kData) +
      Leaf("Loose", "https://loose.test/") +
      List("BookmarksMenu", Leaf("Menu link", "https://menu.test/") + List("dev", Leaf("Other", "https://o.test/"))) +
      List("com.apple.ReadingList", Leaf("Later", "https://later.test/")));
  const std::string expected =
      "|Bar link|https://bar.test/\n"
      "Dev|Docs|https://docs.test/\n"
      "Dev|Deep|https://deep.test/\n"
      "|https://untitled.test/|https://untitled.test/\n"
      "Menu des favoris|Menu link|https://menu.test/\n"
      "dev|Other|https://o.test/\n"  // the form met first names the folder
      "folders: [Dev] [Empty] [Menu des favoris]";
  // The same list runs as XML and as binary against one expected text, so the two forms cannot
  // drift apart. The first eight bytes printed on failure tell which form it was.
  for (const std::string& bytes : {xml, Binary(xml)}) {
    ImportData data;
    // The old text makes sure that a successful read clears LastDetail and does not merely leave
    // it alone.
    Importer::LastDetail = "stale";
    EXPECT_EQ(Importer::ParseSafariBookmarks(bytes, data), "") << bytes.substr(0, 8);
    EXPECT_EQ(Dump(data), expected) << bytes.substr(0, 8);
    EXPECT_EQ(Importer::LastDetail, "");
  }
}

TEST_F(ImportReaders, SafariReaderStatusAndDetails) {
  const fs::path folder = home_.Root() / "Safari";
  ImportSource source;
  source.Kind = "Safari";
  source.Dir = folder.string();
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(source, data), "missing");

  // Lists nested deeper than any reading of them needs.
  std::string deep = "<plist><dict><key>Children</key>";
  // The 600 nested arrays must be refused with a status, in both forms, instead of being followed
  // to the bottom.
  for (int i = 0; i < 600; ++i) deep += "<array>";
  for (int i = 0; i < 600; ++i) deep += "</array>";
  deep += "</dict></plist>";
  // The file's text: status and detail.
  const std::pair<std::string, std::pair<const char*, const char*>> cases[] = {
      {deep, {"error", "nested too deep"}},
      {Binary(deep), {"error", "nested too deep"}},
      {SafariXml(List("BookmarksBar", "") + List("BookmarksMenu", "")), {"", ""}},
      {SafariXml(List("Other", Leaf("A", "https://a.test/"))), {"error", "aucune section de favoris trouvée"}},
      {"<plist><array></array></plist>", {"error", "no dictionary at the top of the property list"}},
      {"not a list at all", {"error", "not a property list (XML or binary)"}},
      {"", {"error", "empty or too large"}},
      {"bplist00\x01\x02", {"error", "not a property list (XML or binary)"}},
  };
  for (const auto& [text, want] : cases) {
    WriteText(folder / "Bookmarks.plist", text);
    ImportData read;
    EXPECT_EQ(Importer::ReadBookmarks(source, read), want.first) << text;
    EXPECT_EQ(Importer::LastDetail, want.second) << text;
    EXPECT_TRUE(read.BmURLs.empty());
  }

  // Picked as a file, in the interface's language.
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  // The chosen file has another name and lies outside the Safari folder, so PlistSource must use
  // the path as given and not look for Bookmarks.plist.
  const fs::path picked = home_.Root() / "exported.plist";
  WriteText(picked, Binary(SafariXml(List("BookmarksMenu", Leaf("M", "https://m.test/")))));
  ImportData english;
  english.Texts = ImportTexts::Translated();
  EXPECT_EQ(Importer::ReadBookmarks(Importer::PlistSource(picked.string()), english), "");
  EXPECT_EQ(Dump(english), "Bookmarks menu|M|https://m.test/\nfolders: [Bookmarks menu]");
}

TEST_F(ImportReaders, EachSourceRootIsFound) {
  const fs::path home = home_.Home();
  const fs::path config = home / ".config";
  // Where a profile lies: the name and detail of its source.
  const std::pair<fs::path, const char*> places[] = {
      {config / "google-chrome/Default/Bookmarks", "Google Chrome / Favoris et historique"},
      {home / ".var/app/com.google.Chrome/config/google-chrome/Default/Bookmarks", "Google Chrome / Favoris et historique"},
      {home / ".var/app/com.microsoft.Edge/config/microsoft-edge/Default/Bookmarks", "Microsoft Edge / Favoris et historique"},
      {home / ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Bookmarks", "Brave / Favoris et historique"},
      {home / "snap/brave/current/.config/BraveSoftware/Brave-Browser/Profile 2/Bookmarks", "Brave / Profil « Profile 2 »"},
      {home / ".var/app/com.vivaldi.Vivaldi/config/vivaldi/Default/Bookmarks", "Vivaldi / Favoris et historique"},
      {home / "snap/opera/current/.config/opera/Bookmarks", "Opera / Profil « opera »"},
      {home / ".var/app/org.chromium.Chromium/config/chromium/Default/Bookmarks", "Chromium / Favoris et historique"},
      {home / "snap/chromium/common/chromium/Default/Bookmarks", "Chromium / Favoris et historique"},
      {config / "mozilla/firefox/x1.xdg/places.sqlite", "Firefox / Profil « xdg »"},
      {home / ".mozilla/firefox/x2.classic/places.sqlite", "Firefox / Profil « classic »"},
      {home / ".var/app/org.mozilla.firefox/config/mozilla/firefox/x3.flat-xdg/places.sqlite", "Firefox / Profil « flat-xdg »"},
      {home / ".var/app/org.mozilla.firefox/.mozilla/firefox/x4.flat/places.sqlite", "Firefox / Profil « flat »"},
      {home / "snap/firefox/common/.mozilla/firefox/x5.snap/places.sqlite", "Firefox / Profil « snap »"},
  };
  std::string expected;
  for (const auto& [file, seen] : places) {
    WriteText(file, "{}");
    expected += std::string(seen) + "\n";
  }
  std::string seen;
  std::set<std::string> folders;
  for (const ImportSource& s : Importer::Detect()) {
    seen += s.Name + " / " + s.Detail + "\n";
    // insert reports false for a folder already in the set, so a profile reached through two roots
    // would fail here.
    EXPECT_TRUE(folders.insert(s.Dir).second) << s.Dir;
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
