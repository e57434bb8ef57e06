// The window's side of its menu bar: the handler every command item runs,
// what the bar's refresh reads of the window and the facts the enablement
// rules decide from.
#include "addressbar/address_bar.h"
#include "commands/command_rules.h"
#include "core/history_store.h"
#include "core/own_page.h"
#include "pageservices/zelto_link.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "window/main_window.h"
#include "window/window_parts.h"

// Answers true even when the window is closed: the choice then counts as handled and does nothing.
bool MainWindow::MenuChoice(const std::string& tag) {
  if (WindowClosed) return true;
  HandleMenu(tag);
  return true;
}

void MainWindow::ReadAloudChanged() {
  if (WindowClosed) return;
  menus_.ReadAloudChanged();
  TabBar.Invalidate();
}

bool MainWindow::MenuSplitActive() { return parts_->Split().Active(); }

bool MainWindow::MenuPageIsFavorite() {
  BrowserTab* tab = CurrentTab();
  return tab && ShownAsFavorite(tab->State().PageURL());
}

// The lines follow the order of tabs_, so current, filled in as a second result, is an index into
// them.
std::vector<BarRefresh::TabLine> MainWindow::MenuTabLines(int& current) {
  std::vector<BarRefresh::TabLine> lines;
  for (const auto& t : tabs_) lines.push_back({TabTitle(t.get()), t->State().PageURL()});
  current = tabs_.CurrentIndex();
  return lines;
}

std::string MainWindow::MenuAgent() {
  BrowserTab* tab = CurrentTab();
  return tab ? tab->UAOverride() : "";
}

// With no current tab, the facts set inside the block keep their defaults and the window's own are
// still filled in. The more popup decides from these same facts.
CommandRules::Facts MainWindow::CommandFacts() {
  CommandRules::Facts f;
  if (BrowserTab* tab = CurrentTab()) {
    f.has_tab = true;
    f.url = tab->State().PageURL();
    // Rules out just an empty address and the new-tab page. The scheme is not looked at, so this
    // does not mean http.
    f.web_page = !tab->State().PageURL().empty() && !OwnPage::IsNewTab(tab->State().PageURL());
    f.is_pdf = tab->IsPDF();
    f.is_loading = tab->State().IsLoading();
    f.can_go_back = tab->CanGoBack();
    f.can_go_forward = tab->CanGoForward();
    f.is_favorite = ShownAsFavorite(tab->State().PageURL());
  }
  f.security = parts_->Address().SecurityState();
  // Handed over as a function, so the check runs only if a rule asks for it. It captures nothing
  // and does not depend on the window's life.
  f.zelto_installed = [] { return ZeltoLink::IsInstalled(); };
  f.is_private = IsPrivate;
  f.app_mode_id = AppModeID;
  f.responsive_w = ResponsiveW;
  f.split_active = parts_->Split().Active();
  f.closed_tabs = tabs_.Closed().size();
  f.tab_count = static_cast<std::size_t>(tabs_.Count());
  f.history_count = Settings::History().URLs().size();
  return f;
}
