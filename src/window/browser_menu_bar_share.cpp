// One menu bar for the program at a time: the bar of the main window in
// front serves the application and the secondary windows (their shortcuts
// run in that main window), and passes on when the window closes.
#include "platform/application.h"
#include "platform/window_menu_bar.h"
#include "window/app_hooks.h"
#include "window/browser_menu_bar.h"
#include "window/main_window.h"

namespace {

MainWindow* AsMainWindow(platform::Window* window) { return dynamic_cast<MainWindow*>(window); }

}  // namespace

void BrowserMenuBar::Share() {
  if (host_.MenuClosing() || !bar_) return;
  const std::shared_ptr<platform::MenuBar> bar = bar_;
  try {
    if (platform::Application* app = platform::Application::Current()) app->SetMenuBar(bar);
    for (platform::Window* window : platform::WindowsFrontToBack())
      if (window && !AsMainWindow(window) && platform::WindowMenuBar(*window) != bar)
        platform::SetWindowMenuBar(*window, bar);
  } catch (...) {
    // The windows not reached yet keep the bar they had.
  }
}

void BrowserMenuBar::ShareSoon() {
  share_timer_.Start(1, [this] { ShareIfSecondaryInFront(); });
}

void BrowserMenuBar::ShareIfSecondaryInFront() {
  if (host_.MenuClosing()) return;
  const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
  if (windows.empty()) return;
  // A main window in front shared its own bar when it became active.
  if (windows.front() && !AsMainWindow(windows.front())) Share();
}

void BrowserMenuBar::HandOver() {
  const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
  MainWindow* successor = nullptr;
  for (platform::Window* window : windows) {
    MainWindow* main = AsMainWindow(window);
    if (main && main != &host_.MenuWindow() && !main->IsClosing()) {
      successor = main;
      break;
    }
  }
  try {
    std::shared_ptr<platform::MenuBar> next = successor ? successor->Menus().Bar() : nullptr;
    if (!next)
      if (AppHooks* app = AppHooks::Current()) next = app->IdleMenuBar();
    const std::shared_ptr<platform::MenuBar> mine = bar_;
    if (!mine) return;
    platform::Application* app = platform::Application::Current();
    if (app && app->CurrentMenuBar() == mine) app->SetMenuBar(next);
    for (platform::Window* window : windows)
      if (window && !AsMainWindow(window) && platform::WindowMenuBar(*window) == mine)
        platform::SetWindowMenuBar(*window, next);
  } catch (...) {
    // The close goes on; windows not reached keep the bar they had.
  }
}
