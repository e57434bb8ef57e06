#include "downloads_ui/downloads_views.h"

#include "downloads/download_manager.h"
#include "downloads_ui/downloads_flyout.h"
#include "downloads_ui/downloads_window.h"

namespace DownloadsViews {

DownloadsFlyout* FlyoutRef = nullptr;
DownloadsWindow* WindowRef = nullptr;
std::int64_t LastFlyoutClose = 0;

void ShowWindow() {
  if (!WindowRef) WindowRef = DownloadsWindow::Make();
  WindowRef->Present();
}

void ShowFlyout(platform::View& anchor, bool private_windows) {
  if (FlyoutRef) {
    DownloadsFlyout* old = FlyoutRef;
    FlyoutRef = nullptr;
    old->Close();
  }
  FlyoutRef = DownloadsFlyout::Make();
  FlyoutRef->Panel().PrivateWindows = private_windows;
  FlyoutRef->Panel().RefreshPanel();
  FlyoutRef->ShowUnder(anchor);
}

void Register() {
  DownloadManager::SetViews({
      .rebuild_window = [] { if (WindowRef) WindowRef->Rebuild(); },
      .update_row = [](int index) { if (WindowRef) WindowRef->UpdateRow(index); },
      .refresh_panel = [] { if (FlyoutRef) FlyoutRef->Panel().RefreshPanel(); },
      .show_window = [] { ShowWindow(); },
  });
}

}  // namespace DownloadsViews
