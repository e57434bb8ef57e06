#include "window/start_tabs.h"

#include "core/restart_session.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "tab/typed_address.h"

namespace StartTabs {
namespace {

// Each restored tab that loads makes a web process: beyond a few, all but the
// last one opened, which is the tab shown, wait asleep to be selected.
std::vector<Tab> WithSleepers(std::vector<Tab> tabs) {
  if (tabs.size() > kAwakeRestoredTabs)
    for (std::size_t i = 0; i + 1 < tabs.size(); ++i) tabs[i].asleep = true;
  return tabs;
}

std::vector<Tab> BrowserTabs() {
  std::vector<Tab> tabs;
  if (!Settings::PinnedRestored) {
    Settings::PinnedRestored = true;
    for (const std::string& url : Settings::Sites().PinnedURLs) tabs.push_back({url, true});
  }
  // After a restart the program made itself, its windows come back whatever the start-up choice.
  if (std::optional<std::vector<std::string>> restarted = RestartSession::TakeWindow()) {
    Settings::SessionRestored = true;
    for (const std::string& url : *restarted) tabs.push_back({url, false});
    return WithSleepers(std::move(tabs));
  }
  if (Text::EqualsNoCase(Settings::Browsing().Startup, "restore") && !Settings::SessionRestored) {
    Settings::SessionRestored = true;
    bool any = false;
    for (const std::string& url : Settings::SessionURLs()) {
      tabs.push_back({url, false});
      any = true;
    }
    if (any) return WithSleepers(std::move(tabs));
  }
  Settings::SessionRestored = true;
  tabs.push_back({TypedAddress::HomePage(Settings::Browsing().HomeURL), false});
  return WithSleepers(std::move(tabs));
}

}  // namespace

Plan Decide(const WindowOptions& options, const std::optional<std::string>& webapp_url,
            const std::function<bool()>& make_private_store) {
  Plan plan;
  if (webapp_url) {
    Settings::SessionRestored = true;
    plan.tabs.push_back({*webapp_url, false});
    return plan;
  }
  if (options.is_private) {
    if (!make_private_store || !make_private_store()) {
      plan.private_unavailable = true;
      return plan;
    }
    plan.is_private = true;
    Settings::SessionRestored = true;
    plan.tabs.push_back({options.first_url, false, false, true});
    return plan;
  }
  if (!options.first_url.empty()) {
    // The first window of a run that restores: an address handed over at start
    // (a link from another program) comes after the saved tabs, not in their place.
    if (Text::EqualsNoCase(Settings::Browsing().Startup, "restore") && !Settings::SessionRestored) {
      if (!Settings::PinnedRestored) {
        Settings::PinnedRestored = true;
        for (const std::string& url : Settings::Sites().PinnedURLs) plan.tabs.push_back({url, true});
      }
      for (const std::string& url : Settings::SessionURLs()) plan.tabs.push_back({url, false, true});
    }
    Settings::SessionRestored = true;
    plan.tabs.push_back({options.first_url, false, false, true});
    return plan;
  }
  plan.tabs = BrowserTabs();
  plan.more_windows = RestartSession::MoreWindows();
  return plan;
}

}  // namespace StartTabs
