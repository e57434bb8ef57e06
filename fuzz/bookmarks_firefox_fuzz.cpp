// A Firefox profile's "places.sqlite": the input fills the bookmark and place
// rows of a small database made anew for every run, which the real reader
// then copies and walks. Types, parents and keys are drawn from small ranges
// so that the rows refer to each other (folders in folders, loops, rows
// without a place) as a damaged or hostile database would.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include "fuzz_home.h"
#include "importexport/bookmark_readers.h"

namespace {

constexpr int kMaxRows = 64;

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void BindText(sqlite3_stmt* statement, int column, const std::string& text) {
  sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// One column of a row: mostly a number in range, sometimes text, so that
// the reader meets what an untyped column may hold.
void BindKey(sqlite3_stmt* statement, int column, FuzzedDataProvider& in, int most) {
  if (in.ConsumeIntegralInRange(0, 15) == 0)
    BindText(statement, column, in.ConsumeRandomLengthString(8));
  else
    sqlite3_bind_int(statement, column, in.ConsumeIntegralInRange(0, most));
}

bool MakeDatabase(const fuzzhome::fs::path& file, FuzzedDataProvider& in) {
  std::error_code ec;
  fuzzhome::fs::remove(file, ec);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
           "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url);"
           "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type, fk, parent, position, title, guid);");
  static const char* const kGuids[] = {"toolbar_____", "menu________", "unfiled_____", "root________"};
  sqlite3_stmt* place = nullptr;
  sqlite3_stmt* mark = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO moz_places (id, url) VALUES (?, ?)", -1, &place, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO moz_bookmarks VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &mark, nullptr);
  const int rows = in.ConsumeIntegralInRange(0, kMaxRows);
  for (int i = 1; i <= rows && in.remaining_bytes() > 0; ++i) {
    sqlite3_bind_int(place, 1, i);
    BindText(place, 2, in.ConsumeRandomLengthString(128));
    sqlite3_step(place);
    sqlite3_reset(place);

    sqlite3_bind_int(mark, 1, i);
    BindKey(mark, 2, in, 3);              // type: 1 bookmark, 2 folder, 3 separator
    BindKey(mark, 3, in, rows + 1);       // fk: a place, or none
    BindKey(mark, 4, in, rows + 1);       // parent
    BindKey(mark, 5, in, kMaxRows);       // position
    BindText(mark, 6, in.ConsumeRandomLengthString(64));
    const int guid = in.ConsumeIntegralInRange(0, 4);
    BindText(mark, 7, guid < 4 ? kGuids[guid] : in.ConsumeRandomLengthString(12));
    sqlite3_step(mark);
    sqlite3_reset(mark);
  }
  sqlite3_finalize(place);
  sqlite3_finalize(mark);
  Exec(db, "COMMIT;");
  return sqlite3_close(db) == SQLITE_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const fuzzhome::fs::path profile = fuzzhome::Work() / "firefox-profile";
  fuzzhome::fs::create_directories(profile);
  FuzzedDataProvider in(data, size);
  if (!MakeDatabase(profile / "places.sqlite", in)) return 0;
  ImportSource source;
  source.Kind = "firefox";
  source.Dir = profile.string();
  ImportData bookmarks;
  Importer::ReadFirefoxBookmarks(source, bookmarks);
  return 0;
}
