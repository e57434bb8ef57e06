#include "importexport/importer.h"

#include "platform/files.h"

namespace Importer {

std::string LastDetail;
std::string HistDetail;

std::mutex& ReadingLock() {
  static std::mutex lock;
  return lock;
}

void CleanupTemp() {
  namespace files = platform::files;
  const std::unique_lock<std::mutex> hold(ReadingLock(), std::try_to_lock);
  if (!hold.owns_lock()) return;
  files::Delete(files::TempFolder() / "rezuvid_import_db");
  files::Delete(files::TempFolder() / "rezuvid_import_bm");
}

}  // namespace Importer
