// Bookmark files made to hurt the readers: markup next to letters whose
// lower case is longer, inputs that made the work grow with the square of
// their size, and a folder chain deeper than any stack.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "importexport/bookmark_readers.h"
#include "importexport/importer.h"
#include "support/french_test.h"

namespace fs = std::filesystem;

namespace {

using HostileImports = testsupport::FrenchTest;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The readers' own count of their work for one reading.
std::size_t WorkOf(const std::function<void(ImportData&)>& read) {
  ImportData data;
  read(data);
  return data.Work();
}

// The work for an input of size n and of 4n: a reader that is linear does
// about four times the work, one that grows with the square sixteen times.
void ExpectLinear(const std::string& name, const std::function<void(int, ImportData&)>& read, int n) {
  const std::size_t small = WorkOf([&](ImportData& data) { read(n, data); });
  const std::size_t large = WorkOf([&](ImportData& data) { read(4 * n, data); });
  std::printf("  %-36s n=%-7d work=%-10zu 4n=%-7d work=%zu\n", name.c_str(), n, small, 4 * n, large);
  ASSERT_GT(small, 0u) << name;
  EXPECT_LE(large, 6 * small) << name;
}

TEST_F(HostileImports, MarkupIsFoundOnTheFileBytesNextToLettersThatGrowInLowerCase) {
  // "İ" is two bytes and its lower case three: positions found in a lowered
  // copy land beside the markup in the file.
  const std::pair<const char*, const char*> cases[] = {
      {"<DT><A ID=\"İİİİİİİİ\" HREF=\"https://a.test/\">A</A>", "|A|https://a.test/\n"},
      {"<DT><A İ HREF=\"https://b.test/x\" İİİİİİİİİİİİİİİİİİİİİİİİİİ>B</A>", "|B|https://b.test/x\n"},
      {"<DT><A HREF=\"https://c.test/İ\">İC</A>", "|İC|https://c.test/İ\n"},
      {"<DT><A İİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİ HREF=\"https://d.test/\">D</A>",
       "|D|https://d.test/\n"},
      {"<DT><A İİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİİ HREF=\"", ""},
      {"<H3>İstanbul</H3><DL><DT><A DATA=\"İ\" HREF=\"https://e.test/\">E</A></DL>",
       "İstanbul|E|https://e.test/\n"},
  };
  for (const auto& [html, expected] : cases) {
    ImportData data;
    Importer::ParseHTMLBookmarks(html, data);
    std::string got;
    for (std::size_t i = 0; i < data.BmURLs.size(); ++i)
      got += data.BmFolders[i] + "|" + data.BmTitles[i] + "|" + data.BmURLs[i] + "\n";
    EXPECT_EQ(got, expected) << html;
  }
}

TEST_F(HostileImports, HTMLReaderWorkGrowsInStepWithTheFile) {
  std::printf("HTML bookmark file\n");
  // Openings whose closing markup never comes, and one well-formed file.
  for (const char* piece : {"<A HREF=\"\">", "<H3>", "<a ", "<a href=\"", "<h3", "<DL", "<A HREF=\"\"></a"}) {
    ExpectLinear(
        piece, [&](int n, ImportData& data) { Importer::ParseHTMLBookmarks(Repeat(piece, n), data); }, 10000);
  }
  ExpectLinear(
      "<H3>…</H3><DL><A HREF>…</A></DL>",
      [](int n, ImportData& data) {
        std::string html;
        for (int i = 0; i < n; ++i)
          html += "<DT><H3>F" + std::to_string(i) + "</H3><DL><DT><A HREF=\"https://s.test/" +
                  std::to_string(i) + "\">S</A></DL>\n";
        Importer::ParseHTMLBookmarks(html, data);
        ASSERT_EQ(data.FolderNames.size(), static_cast<std::size_t>(n));
      },
      5000);
}

TEST_F(HostileImports, ChromiumFoldersAreFoundInOneStepWhateverTheirLetters) {
  std::printf("Chromium bookmarks\n");
  for (const char* prefix : {"F", "É"}) {
    ExpectLinear(
        std::string("folders named ") + prefix + "…",
        [&](int n, ImportData& data) {
          std::string text = R"({"roots": {"bookmark_bar": {"children": [)";
          for (int i = 0; i < n; ++i)
            text += std::string(i ? "," : "") + R"({"type": "folder", "name": ")" + prefix +
                    std::to_string(i) +
                    R"(", "children": [{"type": "url", "name": "x", "url": "https://x.test/"}]})";
          text += "]}}}";
          ASSERT_EQ(Importer::ParseChromiumBookmarks(text, data), "");
          ASSERT_EQ(data.FolderNames.size(), static_cast<std::size_t>(n));
        },
        10000);
  }
  // The duplicate rule is unchanged: one folder per name, letter case ignored, the first form kept.
  ImportData data;
  for (const char* name : {"École", "ÉCOLE", "école", "Ecole", "ecole"}) data.AddFolder(name);
  EXPECT_EQ(data.FolderNames, (std::vector<std::string>{"École", "Ecole"}));
}

void Exec(sqlite3* db, const std::string& sql) {
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.substr(0, 200);
}

// A places database with the toolbar root (id 2) and the rows given as
// "(id,type,fk,parent,position,title,guid)" lists, every bookmark's place
// https://p.test/<fk>.
fs::path MakePlaces(const fs::path& profile, const std::function<void(sqlite3*)>& fill) {
  fs::create_directories(profile);
  fs::remove(profile / "places.sqlite");
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open((profile / "places.sqlite").c_str(), &db), SQLITE_OK);
  Exec(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
  Exec(db,
       "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
       " position INTEGER, title TEXT, guid TEXT)");
  Exec(db, "BEGIN");
  Exec(db,
       "INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),(2,2,NULL,1,0,'','toolbar_____')");
  fill(db);
  Exec(db, "COMMIT");
  sqlite3_close(db);
  return profile;
}

void AddRow(sqlite3* db, int id, int type, int parent, int position, const std::string& title) {
  Exec(db, "INSERT INTO moz_bookmarks VALUES (" + std::to_string(id) + "," + std::to_string(type) + "," +
               (type == 1 ? std::to_string(id) : "NULL") + "," + std::to_string(parent) + "," +
               std::to_string(position) + ",'" + title + "','g" + std::to_string(id) + "')");
  if (type == 1)
    Exec(db, "INSERT INTO moz_places VALUES (" + std::to_string(id) + ",'https://p.test/" +
                 std::to_string(id) + "')");
}

TEST_F(HostileImports, FirefoxFoldersAreWalkedOnceEach) {
  std::printf("Firefox places\n");
  ExpectLinear(
      "folders in the toolbar, one bookmark each",
      [&](int n, ImportData& data) {
        MakePlaces(home_.Root() / "wide", [&](sqlite3* db) {
          for (int i = 0; i < n; ++i) {
            AddRow(db, 10 + 2 * i, 2, 2, i, "F" + std::to_string(i));
            AddRow(db, 11 + 2 * i, 1, 10 + 2 * i, 0, "B");
          }
        });
        ImportSource source;
        source.Kind = "firefox";
        source.Dir = (home_.Root() / "wide").string();
        ASSERT_EQ(Importer::ReadBookmarks(source, data), "");
        ASSERT_EQ(data.BmURLs.size(), static_cast<std::size_t>(n));
      },
      2000);
}

TEST_F(HostileImports, FirefoxFolderChainDeeperThanAnyStackFoldsOntoItsTopFolder) {
  constexpr int kDepth = 20000;
  const fs::path profile = MakePlaces(home_.Root() / "deep", [](sqlite3* db) {
    AddRow(db, 10, 1, 2, 0, "On the bar");
    for (int level = 0; level < kDepth; ++level)
      AddRow(db, 100 + level, 2, level == 0 ? 2 : 99 + level, 1,
             level == 0 ? "Top" : "L" + std::to_string(level));
    AddRow(db, 99 + kDepth + 1, 1, 99 + kDepth, 0, "Bottom");
  });
  ImportSource source;
  source.Kind = "firefox";
  source.Dir = profile.string();
  ImportData data;
  ASSERT_EQ(Importer::ReadBookmarks(source, data), "");
  EXPECT_EQ(data.FolderNames, (std::vector<std::string>{"Top"}));
  ASSERT_EQ(data.BmURLs.size(), 2u);
  EXPECT_EQ(data.BmFolders, (std::vector<std::string>{"", "Top"}));
  EXPECT_EQ(data.BmTitles[1], "Bottom");
  EXPECT_EQ(data.BmURLs[1], "https://p.test/" + std::to_string(99 + kDepth + 1));
}

}  // namespace
