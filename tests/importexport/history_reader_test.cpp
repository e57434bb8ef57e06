// History read from copies of other browsers' databases, also while their
// browser holds them open and locked.
#include "importexport/history_reader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "importexport/bookmark_readers.h"
#include "importexport/database_copy.h"
#include "importexport/importer.h"
#include "support/french_test.h"
#include "support/run_as_nobody.h"

namespace fs = std::filesystem;

namespace {

using HistoryReader = testsupport::FrenchTest;

void Exec(sqlite3* db, const std::string& sql) {
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.substr(0, 200);
}

void MakeDatabase(const fs::path& file, const std::string& sql) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db, "BEGIN;" + sql + "COMMIT;");
  sqlite3_close(db);
}

constexpr char kChromiumTable[] = "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT, title TEXT, last_visit_time INTEGER);";
constexpr char kFirefoxTables[] =
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT, last_visit_date INTEGER);"
    "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
    " position INTEGER, title TEXT, guid TEXT);";

std::string Chromium(int id, const std::string& url, const std::string& title, int time) {
  return "INSERT INTO urls VALUES (" + std::to_string(id) + ",'" + url + "','" + title + "'," + std::to_string(time) + ");";
}

std::string Firefox(int id, const std::string& url, const std::string& title, const std::string& time) {
  return "INSERT INTO moz_places VALUES (" + std::to_string(id) + ",'" + url + "','" + title + "'," + time + ");";
}

ImportSource Source(const std::string& kind, const fs::path& dir) {
  ImportSource source;
  source.Kind = kind;
  source.Dir = dir.string();
  return source;
}

TEST_F(HistoryReader, NewestWebAddressesFirstWithinTheirBounds) {
  // Chromium: 700 rows, the newest 600 of which hold only 250 addresses
  // (written in other letter cases), so that the query's bound shows;
  // the file address, the newest row, is not one of them.
  std::string sql = kChromiumTable;
  for (int i = 0; i < 700; ++i) {
    const int time = 1000 + i;
    std::string url = "https://c.test/" + std::to_string(i % 250);
    if (i >= 100 && i % 3 == 0) url = "HTTPS://C.TEST/" + std::to_string(i % 250);
    if (i < 100) url = "https://old.test/" + std::to_string(i);
    if (i == 699) url = "file:///home/x";
    sql += Chromium(i + 1, url, i == 698 ? "" : "T" + std::to_string(i), time);
  }
  const fs::path chrome = home_.Root() / "chrome";
  MakeDatabase(chrome / "History", sql);
  ImportData data;
  ASSERT_EQ(Importer::ReadHistory(Source("chromium", chrome), data), "");
  // The newest 600 web rows: 599 of the 250 addresses and the newest old one.
  ASSERT_EQ(data.HistURLs.size(), 251u);
  EXPECT_EQ(data.HistURLs.back(), "https://old.test/99");
  EXPECT_EQ(data.HistURLs[0], "https://c.test/198");
  EXPECT_EQ(data.HistTitles[0], "https://c.test/198");  // untitled: its address
  EXPECT_EQ(data.HistURLs[1], "https://c.test/197");
  EXPECT_EQ(data.HistTitles[1], "T697");
  EXPECT_EQ(data.HistURLs[2], "HTTPS://C.TEST/196");  // its letters kept
  EXPECT_FALSE(fs::exists(Importer::TempDB().parent_path()));  // the copy goes once read

  // Firefox: unvisited places stay out; 400 visited addresses give the 300 newest.
  sql = kFirefoxTables;
  for (int i = 0; i < 400; ++i)
    sql += Firefox(i + 1, "https://f.test/" + std::to_string(i), "F" + std::to_string(i), std::to_string(5000 + i));
  sql += Firefox(401, "https://bookmarked.test/", "Never visited", "NULL");
  sql += Firefox(402, "place:sort=8", "Query", "9999");
  const fs::path profile = home_.Root() / "firefox";
  MakeDatabase(profile / "places.sqlite", sql);
  ImportData places;
  ASSERT_EQ(Importer::ReadHistory(Source("FireFox", profile), places), "");
  ASSERT_EQ(places.HistURLs.size(), 300u);
  EXPECT_EQ(places.HistURLs.front(), "https://f.test/399");
  EXPECT_EQ(places.HistURLs.back(), "https://f.test/100");
  EXPECT_EQ(places.HistTitles.front(), "F399");
  EXPECT_EQ(Importer::HistDetail, "");
}

TEST_F(HistoryReader, StatusAndDetailOfEachOutcome) {
  const fs::path empty = home_.Root() / "empty";
  MakeDatabase(empty / "History", kChromiumTable);
  const fs::path other = home_.Root() / "other";
  MakeDatabase(other / "History", "CREATE TABLE visits (id INTEGER);");
  const fs::path broken = home_.Root() / "broken";
  testsupport::WriteText(broken / "History", "this is no database, only text that goes on long enough");
  // kind, folder: status, detail, entries
  const struct {
    const char* kind;
    fs::path dir;
    const char* status;
    const char* detail;
  } cases[] = {
      {"chromium", empty, "", "base copiée, nombre de lignes : 0"},
      // A database that cannot answer is a failure with SQLite's words.
      {"chromium", other, "error", "Impossible de lire History : no such table: urls"},
      {"chromium", broken, "error", "Impossible de lire History : file is not a database"},
      {"chromium", home_.Root() / "none", "missing", "Impossible de lire History"},
      {"html", empty, "", "(kept)"},
      {"safari", empty, "", "(kept)"},
  };
  for (const auto& c : cases) {
    Importer::HistDetail = "(kept)";
    ImportData data;
    EXPECT_EQ(Importer::ReadHistory(Source(c.kind, c.dir), data), c.status) << c.kind << " " << c.dir;
    EXPECT_EQ(Importer::HistDetail, c.detail) << c.kind << " " << c.dir;
    EXPECT_TRUE(data.HistURLs.empty());
  }
  // Reading favorites starts both details afresh.
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(Source("opera-mini", empty), data), "error");
  EXPECT_EQ(Importer::HistDetail, "");
}

TEST_F(HistoryReader, ACutPlacesDatabaseFailsBothReadingsWithItsReason) {
  // A Firefox profile's database cut short, as a full disk or a copy broken off leaves it.
  const fs::path profile = home_.Root() / "firefox";
  fs::create_directories(profile);
  fs::copy_file(fs::path(DORV_SOURCE_DIR) / "../tests/importexport/fixtures/cut_places.sqlite",
                profile / "places.sqlite");
  ImportData data;
  EXPECT_EQ(Importer::ReadBookmarks(Source("firefox", profile), data), "error");
  EXPECT_EQ(Importer::LastDetail, "Impossible de lire places.sqlite : database disk image is malformed");
  EXPECT_EQ(Importer::ReadHistory(Source("firefox", profile), data), "error");
  EXPECT_EQ(Importer::HistDetail, "Impossible de lire places.sqlite : database disk image is malformed");
}

TEST_F(HistoryReader, TheCleanupLeavesTheCopyOfAReadingUnderWay) {
  const fs::path copy = Importer::TempDB();
  testsupport::WriteText(copy, "a copy being read");
  std::atomic<bool> holding{false}, release{false};
  std::thread reading([&] {  // another wizard's reading
    const std::lock_guard<std::mutex> hold(Importer::ReadingLock());
    holding = true;
    while (!release) std::this_thread::yield();
  });
  while (!holding) std::this_thread::yield();
  Importer::CleanupTemp();  // a merge meanwhile
  EXPECT_TRUE(fs::exists(copy));
  release = true;
  reading.join();
  Importer::CleanupTemp();
  EXPECT_FALSE(fs::exists(copy.parent_path()));
}

TEST_F(HistoryReader, ARefusedReadIsDenied) {
  const fs::path shared = testsupport::SharedFolder(home_.Root());
  // Which file the system refuses: the status as the unprivileged user.
  const struct {
    const char* refused;
    const char* status;
  } cases[] = {{"History", "denied"}, {"History-wal", "denied"}, {"History-journal", "denied"}, {"", ""}};
  int n = 0;
  for (const auto& c : cases) {
    const fs::path profile = shared / ("p" + std::to_string(n++));
    MakeDatabase(profile / "History", std::string(kChromiumTable) + Chromium(1, "https://a.test/", "A", 1));
    chmod(profile.c_str(), 0755);
    for (const char* name : {"History", "History-wal", "History-journal"}) {
      if (name != std::string("History")) testsupport::WriteText(profile / name, "");
      chmod((profile / name).c_str(), name == std::string(c.refused) ? 0600 : 0644);
    }
    const ImportSource source = Source("chromium", profile);
    EXPECT_EQ(testsupport::AsNobody(
                  [&] {
                    ImportData data;
                    const std::string status = Importer::ReadHistory(source, data);
                    return status + (data.HistURLs.empty() ? "" : " " + data.HistURLs[0]);
                  },
                  shared),
              std::string(c.status) + (*c.status ? "" : " https://a.test/"))
        << c.refused;
  }
}

// A browser that holds its database open: write-ahead log, exclusive lock,
// its newest rows only in the log (or steps of its own). Runs in a process of
// its own until told to end.
class Writer {
 public:
  Writer(const fs::path& file, const std::string& schema, const std::string& rows)
      : Writer(file, {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                      schema, "BEGIN;" + rows + "COMMIT;"}) {}
  // The same with steps of its own.
  Writer(const fs::path& file, const std::vector<std::string>& steps) {
    fs::create_directories(file.parent_path());
    int ready[2], quit[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(quit), 0);
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(quit[1]);
      sqlite3* db = nullptr;
      bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
      for (const std::string& sql : steps)
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
      const char answer = ok ? '1' : '0';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      char stop;
      if (read(quit[0], &stop, 1) < 0) _exit(1);
      _exit(0);  // no close: the log is never folded into the file
    }
    close(ready[1]);
    close(quit[0]);
    quit_ = quit[1];
    char answer = 0;
    EXPECT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, '1');
  }
  ~Writer() {
    close(quit_);
    int status = 0;
    waitpid(child_, &status, 0);
  }

 private:
  pid_t child_ = -1;
  int quit_ = -1;
};

std::string Bytes(const fs::path& file) { return testsupport::ReadText(file); }

TEST_F(HistoryReader, ADatabaseHeldByItsBrowserIsReadFromItsCopyAndLeftAsItWas) {
  const fs::path chrome = home_.Root() / "chrome";
  const fs::path firefox = home_.Root() / "firefox";
  Writer chromium(chrome / "History", kChromiumTable, Chromium(1, "https://wal.test/", "In the log", 1));
  Writer places(firefox / "places.sqlite", kFirefoxTables,
                Firefox(1, "https://fx-wal.test/", "Fx log", "7") +
                    "INSERT INTO moz_bookmarks VALUES (1,2,NULL,0,0,'','root________'),"
                    "(2,2,NULL,1,0,'','toolbar_____'),(3,1,1,2,0,'Marked','b3');");
  std::map<fs::path, std::string> before;
  for (const fs::path& dir : {chrome, firefox})
    for (const auto& entry : fs::directory_iterator(dir)) before[entry.path()] = Bytes(entry.path());
  ASSERT_EQ(before.size(), 4u);  // each database and its log, no shared-memory file
  EXPECT_GT(fs::file_size(chrome / "History-wal"), 0u);

  ImportData data;
  EXPECT_EQ(Importer::ReadHistory(Source("chromium", chrome), data), "");
  EXPECT_EQ(Importer::ReadBookmarks(Source("firefox", firefox), data), "");
  EXPECT_EQ(Importer::ReadHistory(Source("firefox", firefox), data), "");
  EXPECT_EQ(data.HistURLs, (std::vector<std::string>{"https://wal.test/", "https://fx-wal.test/"}));
  EXPECT_EQ(data.BmURLs, (std::vector<std::string>{"https://fx-wal.test/"}));

  std::map<fs::path, std::string> after;
  for (const fs::path& dir : {chrome, firefox})
    for (const auto& entry : fs::directory_iterator(dir)) after[entry.path()] = Bytes(entry.path());
  EXPECT_TRUE(after == before) << "the source files changed, or files appeared beside them";
}

TEST_F(HistoryReader, AWriteLeftHalfDoneIsUndoneInTheCopyFromItsJournal) {
  // A browser in the middle of a transaction that has already written some
  // of its pages into the file, their old content kept in the journal.
  const fs::path chrome = home_.Root() / "chrome";
  std::string rows = kChromiumTable;
  const std::string filler(300, 'x');
  for (int i = 0; i < 1000; ++i) rows += Chromium(i + 1, "https://j.test/" + std::to_string(i), "T" + filler, i);
  MakeDatabase(chrome / "History", rows);
  Writer busy(chrome / "History", {"PRAGMA cache_size=2", "BEGIN", "UPDATE urls SET title = 'torn ' || url"});
  ASSERT_TRUE(fs::exists(chrome / "History-journal"));

  ImportData data;
  ASSERT_EQ(Importer::ReadHistory(Source("chromium", chrome), data), "");
  ASSERT_EQ(data.HistTitles.size(), 300u);
  for (const std::string& title : data.HistTitles) ASSERT_EQ(title, "T" + filler);
}

}  // namespace
