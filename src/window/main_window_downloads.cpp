// The main window's download indicator: the burst limit on downloads its
// pages start, the downloads tool's tooltip and the downloads popover.
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_views.h"
#include "platform/loop.h"
#include "window/download_indicator.h"
#include "window/main_window.h"

bool MainWindow::AllowDownloadBurst() { return DownloadIndicator::AllowBurst(DlBurst, platform::MonotonicMicros()); }

void MainWindow::RefreshDownloadIcon() {
  if (WindowClosed) return;
  DownloadsIcon.SetTooltip(DownloadIndicator::Tooltip(DownloadManager::ActiveCount(IsPrivate)));
  DownloadsIcon.Invalidate();
}

void MainWindow::ShowDownloadsFlyout() {
  if (WindowClosed) return;
  if (!DownloadIndicator::FlyoutDue(platform::MonotonicMicros(), DownloadsViews::LastFlyoutClose)) return;
  DownloadsViews::ShowFlyout(DownloadsIcon, IsPrivate);
}
