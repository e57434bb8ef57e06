#pragma once
// Downloads.

#include <cstdint>
#include <string>

namespace platform {
class View;
}

namespace DownloadManager {

// Deletes the download log "journal-telechargements.txt"; errors are dropped.
void ClearLog();
// Resumes the partial download kept in a ".rezuvid" file, after asking.
void ResumeFile(const std::string& path);
// Makes the one downloads window on first use and shows it.
void ShowWindow();

// Appends "date time", two spaces and the text to the download log while it
// is switched on for this run (Settings::DownloadLog); a log of 100,001 bytes
// or more starts afresh.
void Log(const std::string& text);
// The address cut at its first "?", and to 140 characters and "…" when longer.
std::string ShortURL(const std::string& url);
// The address's path ends in a download file extension.
bool LooksLikeDownload(const std::string& url);
// An http or https address with a download-like word that is no sign-in address.
bool MightBeDownload(const std::string& url);
// A sign-in or single-sign-on address.
bool IsAuthURL(const std::string& url);
// Saves bytes that a page made as a finished download.
void SaveBytes(const std::string& name, const std::string& mime, const std::string& bytes);
// Downloads the address into the download folder.
void Start(const std::string& url, const std::string& suggested_name, const std::string& cookie_header);

// The downloads of this run that are not finished (completed, failed and
// stopped ones are finished).
int ActiveCount();
// Bytes received over bytes expected of the unfinished downloads; -1 when one
// has no expected size or none is unfinished.
double ActiveProgress();
// Monotonic micros at which the downloads popover last closed; 0 before.
extern std::int64_t LastFlyoutClose;
// Closes an open downloads popover and shows a new one anchored to the control.
void ShowFlyout(platform::View& anchor);
// Every open main window brings its downloads tool up to date.
void RefreshIcons();

}  // namespace DownloadManager
