#include "downloads_ui/downloads_flyout.h"

#include <algorithm>

#include "core/loc_window.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_views.h"
#include "pageservices/zelto_link.h"
#include "platform/file_manager.h"
#include "platform/loop.h"
#include "platform/open_file.h"
#include "platform/screens.h"
#include "platform/view.h"
#include "platform/window_style.h"

namespace {

// Between the tool and the popover's top edge.
constexpr int kGap = 4;

}  // namespace

DownloadsFlyout* DownloadsFlyout::Make() {
  auto* flyout = new DownloadsFlyout();
  Loc::Window(*flyout);
  platform::WindowStyle::StyleCard(flyout);
  platform::WindowStyle::SetMovableByBackground(flyout, false);
  return flyout;
}

DownloadsFlyout::DownloadsFlyout() {
  SetTitle("Téléchargements");
  Resize(DownloadsPanel::kWidth, 200);
  SetMinimumSize(DownloadsPanel::kWidth, 100);
  PanelCanvas.SetOpaque(false);
  PanelCanvas.PlaceIn(*this, {0, 0, DownloadsPanel::kWidth, 200});
  PanelCanvas.SetAnchors({true, true, true, true});
  PanelCanvas.OnPaint = [this](platform::Graphics& g) { panel_.Paint(g); };
  PanelCanvas.OnMouseDown = [this](const platform::MouseEvent& e) {
    return panel_.MouseDown(static_cast<int>(e.x), static_cast<int>(e.y));
  };
  PanelCanvas.OnMouseMove = [this](const platform::MouseEvent& e) {
    panel_.MouseMove(static_cast<int>(e.x), static_cast<int>(e.y));
  };
  PanelCanvas.OnMouseExit = [this] { panel_.MouseExit(); };
}

int DownloadsFlyout::LeftEdge(const platform::Rect& tool, const platform::Rect& window,
                              const std::vector<platform::Screen>& screens, int width) {
  // Centred under the tool, as a popover's arrow would point at it.
  int x = tool.x + tool.width / 2 - width / 2;
  if (width <= window.width) x = std::max(window.x, std::min(x, window.x + window.width - width));
  for (const platform::Screen& screen : screens) {
    const platform::Rect& area = screen.work_area;
    if (tool.x < area.x || tool.x >= area.x + area.width) continue;
    x = std::max(area.x, std::min(x, area.x + area.width - width));
  }
  return x;
}

void DownloadsFlyout::ShowUnder(const platform::View& anchor) {
  const platform::Rect tool = anchor.ScreenFrame();
  const int x = LeftEdge(tool, anchor.WindowScreenFrame(), platform::Screens(), DownloadsPanel::kWidth);
  Move(x, tool.y + tool.height + kGap);
  Present();
}

void DownloadsFlyout::SetPanelHeight(int height) {
  // Progress events come many times a second; the height changes only with the rows.
  if (height == height_) return;
  height_ = height;
  Resize(DownloadsPanel::kWidth, height);
  PanelCanvas.SetFrame({0, 0, DownloadsPanel::kWidth, height});
}

void DownloadsFlyout::OpenFile(const std::filesystem::path& file) {
  platform::OpenFileWithDefaultApp(file, "");
}

void DownloadsFlyout::ShowFolder(const std::filesystem::path& folder) { platform::ShowFolder(folder); }

bool DownloadsFlyout::ZeltoInstalled() { return ZeltoLink::IsInstalled(); }

void DownloadsFlyout::OpenInZelto(const std::filesystem::path& file) { ZeltoLink::OpenFile(file); }

// Only once it has had the focus: showing it may pass through a deactivation.
void DownloadsFlyout::Event_Deactivated() {
  if (shown_ && !closed_) Close();
}

void DownloadsFlyout::Event_Closed() {
  closed_ = true;
  if (DownloadsViews::FlyoutRef == this) DownloadsViews::FlyoutRef = nullptr;
  DownloadsViews::LastFlyoutClose = platform::MonotonicMicros();
  platform::CallLater(0, [this] { delete this; });
}

bool DownloadsFlyout::Event_KeyDown(const platform::KeyEvent& e) {
  return panel_.KeyDown(e.key == "Escape" ? 27 : 0);
}
