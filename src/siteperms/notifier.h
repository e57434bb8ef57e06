#pragma once
// System notifications for pages and downloads.

#include <string>

namespace Notifier {

// Once per run: makes the program ready to show system notifications.
void Setup();
// A download (or a capture) was saved to path: the download-finished
// notification, when download notifications are on.
void DownloadFinished(const std::string& path);

}  // namespace Notifier
