// The main window's road from a typed text to its tab: the one address
// waiting to load. What the text means is the tab's (tab/typed_address.h), as
// is the load itself (tab/tab_navigation.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "addressbar/address_bar.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "tab/browser_tab.h"
#include "tab/external_link.h"
#include "tab/typed_address.h"
#include "tabs/tab_overview.h"
#include "window/main_window.h"
#include "window/window_parts.h"

// ---- text to address ----

void MainWindow::NavigateTo(const std::string& input) {
  parts_->Address().HideSuggest();
  const TypedAddress::Typed typed = TypedAddress::Read(input);
  if (typed.kind == TypedAddress::Typed::External) {
    if (ExternalLink::OpenLink(typed.url)) {
      parts_->Address().EndEditing();
      RefreshUI();
    }
    return;
  }
  if (typed.kind == TypedAddress::Typed::Blank) return;
  parts_->Overview().Hide();  // a load closes the tab overview
  ShowStatus(Loc::T("Ouverture de ") + typed.url + "…");
  // One deferred load: a second text within 10 ms replaces the first.
  nav_.Defer(typed.url, typed.guessed);
}

void MainWindow::PendingDue() {
  if (IsClosing()) return;
  auto [url, guessed] = nav_.TakePending();
  if (url.empty()) return;
  BrowserTab* tab = CurrentTab();
  if (!tab) {
    NewTab(url);
    return;
  }
  tab->Web().GrabFocus();
  parts_->Address().EndEditing();
  tab->Navigation().Typed(url, guessed);
}

void MainWindow::GoHome() {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;
  // A home address stored without a scheme loads as the address field would load it.
  std::string home = TypedAddress::HomePage(Settings::Browsing().HomeURL);
  if (home.empty())
    ShowNewTabPage(tab);
  else
    tab->LoadURL(home);
}

BrowserTab* MainWindow::TabOf(const void* tab) const {
  for (const auto& t : tabs_)
    if (t.get() == tab) return t.get();
  return nullptr;
}

BrowserTab* MainWindow::TabById(std::uint64_t id) const {
  for (const auto& t : tabs_)
    if (t->State().Id == id) return t.get();
  return nullptr;
}

MainWindow* MainWindow::OpenById(int id) {
  auto* window = dynamic_cast<MainWindow*>(MainWindows::ById(id));
  return window && !window->WindowClosed ? window : nullptr;
}
