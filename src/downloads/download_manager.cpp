#include "downloads/download_manager.h"

#include "core/settings.h"
#include "platform/files.h"

namespace DownloadManager {

void ClearLog() { platform::files::Delete(Settings::DataFolder() / "journal-telechargements.txt"); }

}  // namespace DownloadManager
