#include "importexport/importer.h"

#include "platform/files.h"

namespace Importer {

std::string LastDetail;
std::string HistDetail;

void CleanupTemp() {
  namespace files = platform::files;
  files::Delete(files::TempFolder() / "rezuvid_import_db");
  files::Delete(files::TempFolder() / "rezuvid_import_bm");
}

}  // namespace Importer
