#pragma once
// Import of favorites and history from other browsers.

namespace Importer {

// Removes the importer's temporary folders "rezuvid_import_db" and
// "rezuvid_import_bm" from the temporary folder. Errors are dropped.
void CleanupTemp();

}  // namespace Importer
