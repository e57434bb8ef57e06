#pragma once
// The downloads popover: a card window under the downloads tool of a main
// window that holds the downloads panel. It closes on Escape, when it loses
// the focus (as a popover the desktop dismisses) and when a new one replaces
// it; each closing clears DownloadsViews' reference and stamps the time the
// main window's reopen guard reads.

#include "downloads_ui/downloads_panel.h"
#include <vector>

#include "platform/canvas.h"
#include "platform/screens.h"
#include "platform/window.h"

namespace platform {
class View;
}

class DownloadsFlyout : public platform::Window, private DownloadsPanelHost {
 public:
  // A hidden popover; the caller refreshes its panel and shows it.
  static DownloadsFlyout* Make();
  DownloadsPanel& Panel() { return panel_; }
  // Below the control, centred on it, and given the focus.
  void ShowUnder(const platform::View& anchor);
  // The left edge for a popover of that width under the tool (all on the
  // screen): centred on the tool, then inside the window where it fits there,
  // then on the tool's screen.
  static int LeftEdge(const platform::Rect& tool, const platform::Rect& window,
                      const std::vector<platform::Screen>& screens, int width);

  platform::Canvas PanelCanvas;

 private:
  DownloadsFlyout();
  void RepaintPanel() override { PanelCanvas.Invalidate(); }
  void SetPanelHeight(int height) override;
  void ClosePanel() override { Close(); }
  void OpenFile(const std::filesystem::path& file) override;
  void ShowFolder(const std::filesystem::path& folder) override;
  bool ZeltoInstalled() override;
  void OpenInZelto(const std::filesystem::path& file) override;

  void Event_Activated() override { shown_ = true; }
  void Event_Deactivated() override;
  void Event_Closed() override;
  bool Event_KeyDown(const platform::KeyEvent& e) override;

  DownloadsPanel panel_{*this};
  int height_ = 0;
  bool shown_ = false;
  bool closed_ = false;
};
