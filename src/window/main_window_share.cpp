// One menu bar for the program at a time: the bar of the main window in
// front serves the application and the secondary windows (their shortcuts
// run in that main window), and passes on when the window closes.
#include "platform/application.h"
#include "platform/window_menu_bar.h"
#include "window/app_hooks.h"
#include "window/main_window.h"

namespace {

MainWindow* AsMainWindow(platform::Window* window) { return dynamic_cast<MainWindow*>(window); }

}  // namespace

void MainWindow::ShareMenuBar() {
  if (WindowClosed || !menu_bar_) return;
  const std::shared_ptr<platform::MenuBar> bar = menu_bar_;
  try {
    if (platform::Application* app = platform::Application::Current()) app->SetMenuBar(bar);
    for (platform::Window* window : platform::WindowsFrontToBack())
      if (window && !AsMainWindow(window) && platform::WindowMenuBar(*window) != bar)
        platform::SetWindowMenuBar(*window, bar);
  } catch (...) {
    // The windows not reached yet keep the bar they had.
  }
}

void MainWindow::ShareMenuBarToCard() {
  if (WindowClosed) return;
  const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
  if (windows.empty()) return;
  // A main window in front shared its own bar when it became active.
  if (windows.front() && !AsMainWindow(windows.front())) ShareMenuBar();
}

void MainWindow::HandOverMenuBar() {
  const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
  MainWindow* successor = nullptr;
  for (platform::Window* window : windows) {
    MainWindow* main = AsMainWindow(window);
    if (main && main != this && !main->IsClosing()) {
      successor = main;
      break;
    }
  }
  try {
    std::shared_ptr<platform::MenuBar> next = successor ? successor->menu_bar_ : nullptr;
    if (!next)
      if (AppHooks* app = AppHooks::Current()) next = app->IdleMenuBar();
    const std::shared_ptr<platform::MenuBar> mine = menu_bar_;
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
