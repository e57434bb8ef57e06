#include "importexport/database_copy.h"

#include "importexport/import_data.h"
#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/sqlite_rows.h"

namespace Importer {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

// "" when copied or absent (a companion file need not be there), else the status.
std::string CopyOne(const fs::path& from, const fs::path& to, bool needed) {
  switch (files::CopyTelling(from, to)) {
    case files::CopyStatus::Ok:
      return "";
    case files::CopyStatus::Missing:
      return needed ? "missing" : "";
    case files::CopyStatus::Refused:
      return "denied";
    case files::CopyStatus::Failed:
      break;
  }
  return "error";
}

}  // namespace

fs::path TempDB() { return files::TempFolder() / "rezuvid_import_db" / "db"; }

std::string CopyDatabase(const fs::path& source) {
  const fs::path copy = TempDB();
  files::Delete(copy.parent_path());
  if (!files::MakeFolder(copy.parent_path(), true)) return "error";
  // The main file first: a write that goes on meanwhile lands in the log,
  // whose copy then holds it too.
  for (const auto& [suffix, needed] : {std::pair<const char*, bool>{"", true}, {"-wal", false}, {"-journal", false}}) {
    const std::string status = CopyOne(source.string() + suffix, copy.string() + suffix, needed);
    if (!status.empty()) {
      files::Delete(copy.parent_path());
      return status;
    }
  }
  return "";
}

CopiedRows ReadCopiedRows(const fs::path& source, const std::string& query, ImportData& data,
                          const std::function<void(const std::vector<std::string>&)>& row,
                          const std::function<void(const fs::path&)>& more) {
  CopiedRows result;
  for (int attempt = 0; attempt < 2; ++attempt) {
    result.status = CopyDatabase(source);
    if (!result.status.empty()) return result;
    std::size_t rows = 0;
    const platform::sqlite::RowsResult read =
        platform::sqlite::ReadRows(TempDB(), query, [&](const std::vector<std::string>& values) {
          ++rows;
          data.AddWork(1);
          row(values);
        });
    result.ran = read.status == platform::sqlite::RowsStatus::Ok;
    result.error = read.error;
    // Rows already handed over stay: only a copy that gave nothing is taken again.
    if (read.status != platform::sqlite::RowsStatus::NotOpened || rows > 0) break;
  }
  if (more) more(TempDB());
  files::Delete(TempDB().parent_path());
  return result;
}

}  // namespace Importer
