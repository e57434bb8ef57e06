#pragma once
// Downloads.

namespace DownloadManager {

// Deletes the download log "journal-telechargements.txt"; errors are dropped.
void ClearLog();

}  // namespace DownloadManager
