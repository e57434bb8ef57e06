#pragma once
// Import of favorites and history from other browsers.

#include <cstddef>
#include <functional>

namespace Importer {

// The work of the readers in this run: bytes looked through, nodes and rows
// visited, folder names looked up. Tests check that it grows in step with
// the size of what is read.
std::size_t WorkCount();
void AddWork(std::size_t steps);
// Called every few million steps of that work while a reader runs, for the
// caller to keep its interface turning; nothing when empty.
void SetBreather(std::function<void()> breathe);

// Removes the importer's temporary folders "rezuvid_import_db" and
// "rezuvid_import_bm" from the temporary folder. Errors are dropped.
void CleanupTemp();

}  // namespace Importer
