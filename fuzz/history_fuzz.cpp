// A browser's history database: the input fills the rows of a Chromium
// "History" or a Firefox "places.sqlite" made anew for every run, with
// columns of any type and texts of any bytes, which the real reader then
// copies and reads.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include "fuzz_home.h"
#include "importexport/history_reader.h"

namespace {

constexpr int kMaxRows = 700;

void BindAny(sqlite3_stmt* statement, int column, FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      sqlite3_bind_null(statement, column);
      break;
    case 1:
      sqlite3_bind_int64(statement, column, in.ConsumeIntegral<std::int64_t>());
      break;
    case 2: {
      const std::string bytes = in.ConsumeRandomLengthString(32);
      sqlite3_bind_blob(statement, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      std::string text = in.ConsumeRandomLengthString(96);
      if (in.ConsumeBool()) text = "http" + text;
      sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
}

bool MakeDatabase(const fuzzhome::fs::path& file, bool firefox, FuzzedDataProvider& in) {
  std::error_code ec;
  fuzzhome::fs::remove(file, ec);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  const char* schema = firefox ? "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url, title, last_visit_date);"
                               : "CREATE TABLE urls (id INTEGER PRIMARY KEY, url, title, last_visit_time);";
  sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, firefox ? "INSERT INTO moz_places (url, title, last_visit_date) VALUES (?, ?, ?)"
                                 : "INSERT INTO urls (url, title, last_visit_time) VALUES (?, ?, ?)",
                     -1, &row, nullptr);
  const int rows = in.ConsumeIntegralInRange(0, kMaxRows);
  for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
    for (int column = 1; column <= 3; ++column) BindAny(row, column, in);
    sqlite3_step(row);
    sqlite3_reset(row);
  }
  sqlite3_finalize(row);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  return sqlite3_close(db) == SQLITE_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  const bool firefox = in.ConsumeBool();
  const fuzzhome::fs::path profile = fuzzhome::Work() / "history-profile";
  fuzzhome::fs::create_directories(profile);
  if (!MakeDatabase(profile / (firefox ? "places.sqlite" : "History"), firefox, in)) return 0;
  ImportSource source;
  source.Kind = firefox ? "firefox" : "chromium";
  source.Dir = profile.string();
  ImportData history;
  Importer::ReadHistory(source, history);
  return 0;
}
