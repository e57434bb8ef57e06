// The window's one dispatcher of command tags (menus, keys, popups, tools,
// the PDF bar, two page commands) and the commands on its tabs, windows and
// navigation. The other groups of commands go on to their own place.
#include "addressbar/address_bar.h"
#include "commands/tab_commands.h"
#include "core/loc.h"
#include "platform/window_menu_bar.h"
#include "tab/browser_tab.h"
#include "tab/web_inspector.h"
#include "tabs/split_view.h"
#include "tabs/tab_overview.h"
#include "webapps/webapps.h"
#include "window/app_hooks.h"
#include "window/main_window.h"
#include "window/window_parts.h"

// Turns a command tag into an action. HandleMenu resolves the tag to a route, carries out the
// simple ones itself, sends tab and window commands to RunTabWindowCommand and leaves the rest to
// RunCommandGroup. The result says whether the command was recognised, not whether it had an
// effect: "back" without a tab still returns true. The tab handed down may therefore be null, and
// the commands that use it check first.
bool MainWindow::HandleMenu(const std::string& tag) {
  if (tag.empty()) return false;
  // Read once: every command on "the tab" works on this one.
  BrowserTab* tab = CurrentTab();
  // The front window test is passed as a function, so the windows are listed only if Resolve asks
  // for it.
  const CommandTag::Resolved command = CommandTag::Resolve(tag, [this] { return FrontWindowIsSecondary(); });
  switch (command.route) {
    case CommandTag::Route::Nothing:
      return false;
    case CommandTag::Route::CloseFrontWindow: {
      // The front window need not be this one. It is asked to close rather than closed outright,
      // and the command counts as handled even when the list is empty.
      const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
      if (!windows.empty() && windows.front()) windows.front()->RequestClose();
      return true;
    }
    case CommandTag::Route::Go:
      NavigateTo(command.arg);
      return true;
    case CommandTag::Route::NewTabGo:
      NewTab(command.arg);
      return true;
    case CommandTag::Route::SelectTab:
      SelectTab(command.index);
      return true;
    case CommandTag::Route::Command:
      if (command.group == CommandTag::Group::TabsAndWindows) return RunTabWindowCommand(command.name, tab);
      break;
    default:
      break;
  }
  return RunCommandGroup(command);
}

// Any MainWindow counts as a main one, not just this object; the cast gives null for windows of
// other classes. With no window at all the answer is false.
bool MainWindow::FrontWindowIsSecondary() const {
  const std::vector<platform::Window*> windows = platform::WindowsFrontToBack();
  return !windows.empty() && windows.front() && !dynamic_cast<MainWindow*>(windows.front());
}

bool MainWindow::RunTabWindowCommand(const std::string& name, BrowserTab* tab) {
  if (name == "newtab") {
    NewTab("");
  } else if (name == "newwindow" || name == "newprivate") {
    const bool is_private = name == "newprivate";
    // Without an application object the window opens a new one itself, on its own profile.
    if (AppHooks* app = AppHooks::Current())
      app->OpenBrowserWindow(is_private);
    else
      MainWindow::Open(profile_, {.is_private = is_private});
  } else if (name == "closetab") {
    CloseTab(tabs_.CurrentIndex());
  } else if (name == "closewindow") {
    // Closing from a timer lets this call and HandleMenu return before the window goes away
    // beneath them.
    close_window_timer_.Start(1, [this] { CloseSelfWindow(); });
  } else if (name == "reopen") {
    TabCommands::Reopen(*this);
  } else if (name == "duptab") {
    TabCommands::Duplicate(*this);
  } else if (name == "nexttab") {
    TabCommands::NextTab(*this);
  } else if (name == "prevtab") {
    TabCommands::PrevTab(*this);
  } else if (name == "taboverview") {
    parts_->Overview().Open();
  } else if (name == "tabsearch") {
    OpenTabSearch();
  } else if (name == "split") {
    parts_->Split().Toggle();
  } else if (name == "winmin") {
    Minimize();
  } else if (name == "winzoom") {
    ToggleMaximized();
  } else if (name == "fullscreen") {
    SetFullscreen(!IsFullscreen());
  } else if (name == "back") {
    if (tab) tab->GoBack();
  } else if (name == "forward") {
    if (tab) tab->GoForward();
  } else if (name == "reload") {
    if (tab) tab->Reload();
  } else if (name == "reloadorigin") {
    // The plain reload is the fallback for when the inspector's reload from origin reports
    // failure.
    if (tab && !WebInspector::ReloadFromOrigin(tab)) tab->Reload();
  } else if (name == "stop") {
    StopLoading(tab);
  } else if (name == "home") {
    GoHome();
  } else if (name == "apphome") {
    // -1 marks a window that is not in app mode, so the check below skips it.
    const int app = AppModeID.empty() ? -1 : WebApps::IndexOfId(AppModeID);
    if (app >= 0 && tab) tab->LoadURL(WebApps::URLAt(app));
  } else if (name == "focusaddress") {
    parts_->Address().FocusField();
  } else if (name != "none") {  // the placeholders' tag, which does nothing
    return false;
  }
  return true;
}

void MainWindow::StopLoading(BrowserTab* tab) {
  // When Stop answers false, neither the refresh nor the message follows.
  if (!tab || !tab->Stop()) return;
  RefreshUI();
  ShowStatus(Loc::T("Chargement arrêté"));
}
