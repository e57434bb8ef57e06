// The main window's native looks: our own title bar and the glass behind the chrome.
#include "core/settings.h"
#include "platform/window_style.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

namespace WindowStyle = platform::WindowStyle;

// The title bar's change of size settles before the tab area is laid out again.
constexpr int kAfterTitleBarMs = 80;

}  // namespace

void MainWindow::ApplyTitleBarStyle() {
  const bool wanted = Settings::IntegratedTitleBar && AppModeID.empty();
  const bool applied = WindowStyle::Apply(this, wanted);
  TitleBarApplied = applied && wanted;
  title_bar_timer_.Start(kAfterTitleBarMs, [this] { AfterTitleBarStyle(); });
}

void MainWindow::AfterTitleBarStyle() {
  if (WindowClosed) return;
  LayoutTabs();
  TabBar.Invalidate();
}

void MainWindow::ApplyGlass() {
  GlassOn = false;
  const bool wanted = Settings::GlassEffect && WindowStyle::InsetsSupported() && AppModeID.empty();
  if (wanted) {
    if (!GlassViewPtr) GlassViewPtr = WindowStyle::CreateGlassView(&GlassHost);
    if (GlassViewPtr) {
      WindowStyle::SetViewHidden(GlassViewPtr, false);
      GlassOn = true;
    }
  } else if (GlassViewPtr) {
    WindowStyle::SetViewHidden(GlassViewPtr, true);  // kept for a later return of the glass
  }
  if (GlassOn)
    for (const auto& tab : tabs_)
      if (tab->HasView())
        WindowStyle::SendBelow(WindowStyle::NativeView(&tab->Web()), WindowStyle::NativeView(&GlassHost));
  GlassHost.SetVisible(true);
  LayoutTabs();
  TabBar.Invalidate();
  FavBar.Invalidate();
}
