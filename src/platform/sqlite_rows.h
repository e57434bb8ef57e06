#pragma once
// Rows read from an SQLite database file of another program's making, opened
// in process (never through a tool).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::sqlite {

enum class RowsStatus {
  Ok,         // the query ran to its end
  NotOpened,  // the file did not open as a database (missing, damaged, torn)
  Failed,     // it opened, but the query was refused (another layout)
};

struct RowsResult {
  RowsStatus status = RowsStatus::NotOpened;
  std::string error;  // SQLite's words when not Ok
};

// Runs one query on the database at path, handing each row's columns as
// texts (numbers in their decimal form, NULL as ""). The file is opened for
// writing, so that SQLite may finish an interrupted write there: pass only a
// copy that this program owns. Its schema is not trusted: its views and
// triggers may call no function with side effects.
RowsResult ReadRows(const std::filesystem::path& path, const std::string& query,
                    const std::function<void(const std::vector<std::string>&)>& row);

}  // namespace platform::sqlite
