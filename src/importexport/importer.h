#pragma once
// Import of favorites and history from other browsers: what the readers
// leave for the import's pages besides their status words.

#include <mutex>
#include <string>

namespace Importer {

// Why the last reading of a source's favorites failed (a parser's words or a
// short translated message); empty when there is nothing to say.
extern std::string LastDetail;
// What the last reading of a history that gave no rows found: the translated
// label and the row count of the copied table (or SQLite's words).
extern std::string HistDetail;

// Held by every reading of a source, whatever the window: the readings share
// the temporary folders and the texts above.
std::mutex& ReadingLock();

// Removes the importer's temporary folders "rezuvid_import_db" and
// "rezuvid_import_bm" from the temporary folder, only while no reading holds
// them: a reading under way removes its own copy when it is done. Errors are
// dropped.
void CleanupTemp();

}  // namespace Importer
