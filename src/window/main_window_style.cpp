// The main window's native look: our own title bar.
#include "core/settings_look.h"
#include "platform/window_style.h"
#include "window/main_window.h"

namespace {

namespace WindowStyle = platform::WindowStyle;

// The title bar's change of size settles before the tab area is laid out again.
constexpr int kAfterTitleBarMs = 80;

}  // namespace

void MainWindow::ApplyTitleBarStyle() {
  const bool wanted = Settings::Look().IntegratedTitleBar && AppModeID.empty();
  const bool applied = WindowStyle::Apply(this, wanted);
  TitleBarApplied = applied && wanted;
  title_bar_timer_.Start(kAfterTitleBarMs, [this] { AfterTitleBarStyle(); });
}

void MainWindow::AfterTitleBarStyle() {
  if (WindowClosed) return;
  LayoutTabs();
  TabBar.Invalidate();
}
