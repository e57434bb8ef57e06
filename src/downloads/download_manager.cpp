#include "downloads/download_manager.h"

#include "core/settings.h"
#include "platform/files.h"

namespace DownloadManager {

void ClearLog() { platform::files::Delete(Settings::DataFolder() / "journal-telechargements.txt"); }

// Downloads come with their own work.
void ResumeFile(const std::string&) {}
void ShowWindow() {}

}  // namespace DownloadManager
