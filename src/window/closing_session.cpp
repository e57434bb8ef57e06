/*
 * Filters a closing window's tabs down to the addresses worth restoring and saves them, alone or
 * added to those gathered during a quit.
 */
#include "window/closing_session.h"

#include "core/own_page.h"
#include "core/site_lists.h"
#include "window/main_window.h"

namespace ClosingSession {
namespace {

std::vector<std::string> quit_addresses;  // of the windows closed so far in this quit

}  // namespace

std::vector<std::string> Contribution(const std::vector<TabAddress>& tabs) {
  std::vector<std::string> out;
  for (const TabAddress& tab : tabs)
    if (!tab.url.empty() && !OwnPage::IsNewTab(tab.url) && !tab.pinned) out.push_back(tab.url);
  return out;
}

void BrowserWindowClosed(const std::vector<std::string>& addresses, bool app_quitting) {
  // Cleared even when this window has no addresses, so that a quit that was abandoned cannot leak
  // its list into a later one.
  if (!app_quitting) quit_addresses.clear();
  if (addresses.empty()) return;
  if (!app_quitting) {
    Settings::SaveSession(addresses);
    return;
  }
  quit_addresses.insert(quit_addresses.end(), addresses.begin(), addresses.end());
  // The whole list is rewritten at each close: [a], then [a, b].
  Settings::SaveSession(quit_addresses);
}

}  // namespace ClosingSession
