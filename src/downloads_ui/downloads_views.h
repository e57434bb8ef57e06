#pragma once
// The open downloads popover and downloads window, at most one of each, and
// how the download list reaches them (DownloadManager::SetViews).

#include <cstdint>

namespace platform {
class View;
}

class DownloadsFlyout;
class DownloadsWindow;

namespace DownloadsViews {

extern DownloadsFlyout* FlyoutRef;
extern DownloadsWindow* WindowRef;
// Monotonic micros at which the downloads popover last closed; 0 before.
extern std::int64_t LastFlyoutClose;

// Makes the one downloads window on first use and shows it.
void ShowWindow();
// Closes an open downloads popover and shows a new one anchored to the control,
// listing the downloads of windows of that kind.
void ShowFlyout(platform::View& anchor, bool private_windows = false);

// Hands the download list these views; done once at start-up.
void Register();

}  // namespace DownloadsViews
