// Closing a tab, and moving a tab dragged off the strip into another window
// or a new one of its own.
#include <memory>

#include "core/main_windows.h"
#include "devtools/read_aloud.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "tabs/tab_closing.h"
#include "window/main_window.h"

void MainWindow::MoveTabOut(int index, int x, int y) {
  if (index < 0 || index >= tabs_.Count()) return;
  const std::string url = tabs_.At(index)->State().PageURL();
  if (url.empty()) {
    TabBar.Invalidate();
    return;
  }
  const platform::Rect frame = Frame();
  const int screen_x = frame.x + x;
  const int screen_y = frame.y + y;

  std::vector<MainWindow*> others;
  std::vector<TabClosing::DropWindow> bands;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    auto* other = dynamic_cast<MainWindow*>(MainWindows::At(i));
    if (!other || other == this) continue;
    others.push_back(other);
    bands.push_back({other->Frame(), other->IsPrivate});
  }
  const int target = TabClosing::DropTarget(bands, screen_x, screen_y, IsPrivate);
  if (target >= 0) {
    others[static_cast<std::size_t>(target)]->ReceiveTab(url);
    if (tabs_.Count() == 1) {
      // Its last tab left: the window closes as when asked to, so that it
      // hands its menu bar on and a private one plays its veil first.
      if (Event_CloseRequest(false)) Close();
    } else {
      CloseTabQuiet(index);
    }
    return;
  }
  if (tabs_.Count() < 2) {
    TabBar.Invalidate();
    return;
  }
  auto* made = new MainWindow(profile_, {.is_private = IsPrivate, .first_url = url});
  made->Event_Opening();
  made->SetFrame(TabClosing::NewWindowFrame(screen_x, screen_y, frame.size()));
  made->Present();
  CloseTabQuiet(index);
}
