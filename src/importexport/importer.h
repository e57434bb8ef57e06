#pragma once
// Import of favorites and history from other browsers: what the readers
// leave for the import's pages besides their status words.

#include <string>

namespace Importer {

// Why the last reading of a source's favorites failed (a parser's words or a
// short translated message); empty when there is nothing to say.
extern std::string LastDetail;
// What the last reading of a history that gave no rows found: the translated
// label and the row count of the copied table (or SQLite's words).
extern std::string HistDetail;

// Removes the importer's temporary folders "rezuvid_import_db" and
// "rezuvid_import_bm" from the temporary folder. Errors are dropped.
void CleanupTemp();

}  // namespace Importer
