#pragma once

#include <string>
// Downloads.

namespace DownloadManager {

// Deletes the download log "journal-telechargements.txt"; errors are dropped.
void ClearLog();
// Resumes the partial download kept in a ".rezuvid" file, after asking.
void ResumeFile(const std::string& path);
// Makes the one downloads window on first use and shows it.
void ShowWindow();

}  // namespace DownloadManager
