#pragma once
// What a main window opens first, by the first rule that applies: a web-app
// window its web app's address; a private window the handed-over address or
// the new-tab page; a window with a handed-over address that address (after
// the saved session, asleep, in the first window of a run that restores); else
// the pinned tabs (once per run), then one window of a restart the program
// made itself, else the saved session (once per run, when the start-up choice
// is "restore") and, when that gave no tab, the home address or the new-tab page. Every rule counts as placing the start tabs.
// A window that restores many tabs loads only the one it shows: the others
// start asleep and load when selected.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tabs/tab_list.h"
#include "window/window_options.h"

namespace StartTabs {

struct Tab {
  std::string url;  // "" for the new-tab page
  bool pinned = false;
  bool asleep = false;  // opens without loading its page
  bool handed = false;  // an address handed over from outside the window: the user's own request
};

// The most tabs a window restores awake.
constexpr std::size_t kAwakeRestoredTabs = TabList::kMostAwakeOpened;

struct Plan {
  bool is_private = false;           // the window becomes a private window
  bool private_unavailable = false;  // a private window was asked for but has no data store
  std::vector<Tab> tabs;             // in opening order
  bool more_windows = false;         // windows of a restart are still to open
};

// Decides the first tabs from the window's options and takes the run flags of
// the settings that the rule uses. webapp_url is set for a web-app window.
// make_private_store makes the private window's data store and answers
// whether it could.
Plan Decide(const WindowOptions& options, const std::optional<std::string>& webapp_url,
            const std::function<bool()>& make_private_store);

}  // namespace StartTabs
