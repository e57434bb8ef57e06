#include "platform/sqlite_rows.h"

#include <sqlite3.h>

namespace platform::sqlite {
namespace {

bool FileNotUsable(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR;
}

}  // namespace

RowsResult ReadRows(const std::filesystem::path& path, const std::string& query,
                    const std::function<void(const std::vector<std::string>&)>& row) {
  RowsResult result;
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) {
    result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
    sqlite3_close(db);
    return result;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    const int columns = sqlite3_column_count(statement);
    std::vector<std::string> values(static_cast<std::size_t>(columns));
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        values[static_cast<std::size_t>(c)].assign(
            text ? reinterpret_cast<const char*>(text) : "",
            text ? static_cast<std::size_t>(sqlite3_column_bytes(statement, c)) : 0);
      }
      row(values);
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code == SQLITE_OK) {
    result.status = RowsStatus::Ok;
  } else {
    result.error = sqlite3_errmsg(db);
    result.status = FileNotUsable(sqlite3_extended_errcode(db)) ? RowsStatus::NotOpened : RowsStatus::Failed;
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

}  // namespace platform::sqlite
