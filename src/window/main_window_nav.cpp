// The main window's road from a typed text to its tab: normalising, search,
// an address for another program, and the one address waiting to load. The
// load itself is the tab's (tab/tab_navigation.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "addressbar/address_bar.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/setting_values.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "tab/browser_tab.h"
#include "tab/external_link.h"
#include "tab/typed_address.h"
#include "tabs/tab_overview.h"
#include "window/main_window.h"
#include "window/window_parts.h"

// ---- text to address ----

std::string MainWindow::EngineURL() { return TypedAddress::EngineURL(); }

namespace {

// The address for a typed text, and whether its "https://" was a guess: the
// user wrote no scheme before a host that is not local.
std::pair<std::string, bool> Normalize(const std::string& input) {
  std::string text = Text::Trim(input);
  if (text.empty()) return {"", false};
  for (const char* scheme : {"http://", "https://", "file:", "about:"})
    if (Text::StartsWithNoCase(text, scheme)) return {text, false};
  if (!TypedAddress::HostLike(text))
    return {TypedAddress::EngineURL() + "?q=" + platform::crypto::UrlEncode(text), false};
  TypedAddress::Address address = TypedAddress::WithScheme(text);
  return {address.url, address.guessed};
}

}  // namespace

std::string MainWindow::NormalizeURL(const std::string& input) { return Normalize(input).first; }

void MainWindow::NavigateTo(const std::string& input) {
  parts_->Address().HideSuggest();
  std::string text = Text::Trim(input);
  if (ExternalLink::LooksLikeEmail(text)) text = "mailto:" + text;
  if (ExternalLink::IsExternal(text)) {
    if (ExternalLink::OpenLink(text)) {
      parts_->Address().EndEditing();
      RefreshUI();
    }
    return;
  }
  auto [url, guessed] = Normalize(text);
  if (url.empty()) return;
  parts_->Overview().Hide();  // a load closes the tab overview
  ShowStatus(Loc::T("Ouverture de ") + url + "…");
  // One deferred load: a second text within 10 ms replaces the first.
  nav_.Defer(url, guessed);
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
  std::string home = TypedAddress::HomePage(Settings::Current().HomeURL);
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
