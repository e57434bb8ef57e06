#pragma once
// Another browser's SQLite database, read from a copy in the temporary
// folder: the browser may hold the original open and locked, and SQLite may
// have to finish an interrupted write, which it must never do to the original.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ImportData;

namespace Importer {

// Where the copy goes: "rezuvid_import_db/db" in the temporary folder.
std::filesystem::path TempDB();

// Copies the database with its "-wal" and "-journal" (when there) to TempDB,
// replacing an earlier copy: "" when the copy is there, else "missing",
// "denied" (a read the system refused) or "error".
std::string CopyDatabase(const std::filesystem::path& source);

struct CopiedRows {
  std::string status;  // of the copy, as CopyDatabase
  bool ran = false;    // the query ran to its end on the copy
  std::string error;   // SQLite's words when it did not
};

// Copies the database and runs query on the copy, handing each row's columns
// as texts (NULL as ""). A copy that does not open (a writer was busy with the
// file meanwhile) is taken again once. The copy is deleted afterwards, after
// more (when given) has asked it its own questions.
CopiedRows ReadCopiedRows(const std::filesystem::path& source, const std::string& query, ImportData& data,
                          const std::function<void(const std::vector<std::string>&)>& row,
                          const std::function<void(const std::filesystem::path&)>& more = nullptr);

}  // namespace Importer
