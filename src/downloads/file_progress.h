#pragma once
// The running downloads as the desktop shows them outside the program: the
// count and overall progress on the program's launcher in docks and panels,
// and a document icon bearing the program's emblem on each partial file while
// it is written. A partial file that stays on disk to be resumed keeps the
// icon; a completed one loses it before it takes its final name.

#include <filesystem>

class DownloadItem;

namespace FileProgress {

// On every progress event: shows the download on the first call that finds
// its partial file, then passes its progress to the launcher at most every
// 250 ms (for this download, and for all of them together).
void Update(DownloadItem& item);
// Once when the download ends; completed when its partial file is whole
// and about to take its final name.
void Finish(DownloadItem& item, bool completed);
// Puts the icon on the file, or takes it off.
void SetFileIcon(const std::filesystem::path& file, bool on);
// The icon's picture file, written once per run into the data folder, off
// the main loop; empty until it is written, or when it could not be.
std::filesystem::path IconFile();

namespace testing {
// Forgets the icon file and the launcher's throttle.
void Reset();
}  // namespace testing

}  // namespace FileProgress
