#pragma once
// The open main windows (browser, private and web-app windows), in the order
// they opened. A main window joins when it opens and leaves when it goes;
// the settings store walks this list to reach every window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BrowserTab;

// What the rest of the program asks of every main window. Each operation
// returns at once once its window has begun closing (the window's own rule).
class MainWindowHooks {
 public:
  virtual ~MainWindowHooks() = default;
  // True once the window has begun closing.
  virtual bool IsClosing() const = 0;
  // A private window.
  virtual bool PrivateWindow() const = 0;
  // The id of the web app the window shows; empty for browser and private windows.
  virtual std::string WebAppID() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void Restore() = 0;
  // Opens the address in a new tab of this window and shows the window.
  virtual void ReceiveTab(const std::string& url) = 0;
  // Title-bar style, theme colours, tab layout and tab strip.
  virtual void RefreshAppearance() = 0;
  // Theme colours and the tab strip, without layout (one frame of a fade).
  virtual void RefreshTheme() = 0;
  // The inspection setting on every tab and the changing menu items.
  virtual void RefreshDevSettings() = 0;
  // The toolbar laid out again from the configured items.
  virtual void ToolbarChanged() = 0;
  // Tab layout, favorites bar, chrome and the favorites pages in its tabs.
  virtual void RefreshFavorites() = 0;
  // A site icon arrived: repaints the parts that show site icons.
  virtual void FaviconsChanged() = 0;
  // Whether the tab is still one of this window's tabs.
  virtual bool HasTab(const BrowserTab* tab) const = 0;
  // The window's tab with that lasting number (its record's Id), or null.
  virtual BrowserTab* TabById(std::uint64_t id) const = 0;
  // The number of the window's sleeping tabs.
  virtual int SleepingCount() = 0;
  // Reloads the tabs that lost their page while the machine slept.
  virtual void RecoverAfterWake() = 0;

  // ---- tab list ----
  // Appends the addresses this window keeps in the saved session: its
  // unpinned tabs on real pages; none from a private, web-app or closing window.
  virtual void AddSessionTo(std::vector<std::string>& list) = 0;
  // Appends the pinned addresses of its pinned tabs.
  virtual void AddPinnedTo(std::vector<std::string>& list) = 0;
  // Its tabs as script object literals for the tab search page, numbered
  // with window_number; "" without tabs.
  virtual std::string TabListJS(int window_number) = 0;
  // The preferences window closed: the start page shown and the chrome follow the settings.
  virtual void ApplyPrefs() = 0;
  // The downloads tool's tooltip and look follow the running downloads.
  virtual void RefreshDownloadIcon() = 0;
  // Opens the downloads popover under the window's downloads tool, unless the
  // window is closing or a popover closed less than 400 ms ago.
  virtual void ShowDownloadsFlyout() = 0;
  // Selects the tab at index and brings the window forward (from another window).
  virtual void ActivateTab(int index) = 0;
  // Closes the tab at index (from another window).
  virtual void CloseTabAt(int index) = 0;
  // The read-aloud item's caption follows the reading.
  virtual void ReadAloudChanged() = 0;
  // Opens the vault and the password manager, or brings the open manager forward.
  virtual void ShowPasswords() = 0;
  // Puts the site rules into every tab's page again.
  virtual void RefreshSitePerms() = 0;
  // Shows the favorites manager page in this window.
  virtual void OpenBookmarksManager() = 0;
};

namespace MainWindows {

void Join(MainWindowHooks* window);
void Leave(MainWindowHooks* window);
std::size_t Count();
// The window at that place, or nullptr past the end.
MainWindowHooks* At(std::size_t index);
// A number that names the window for as long as it is open and is never
// given to another window (places shift when a window leaves): 1, 2, 3...
// in joining order; 0 for a window that is not in the list.
int IdOf(const MainWindowHooks* window);
// The open window of that number, or nullptr.
MainWindowHooks* ById(int id);
// The window became the active one: it goes to the front of the activation order.
void Activated(MainWindowHooks* window);
// The open windows from the most recently active to the least; those never
// active follow, in joining order.
std::vector<MainWindowHooks*> FrontToBack();
// The frontmost open browser window (no web app's, none closing), or nullptr.
MainWindowHooks* FrontBrowser();
// The tab of any open window with that lasting number, or nullptr.
BrowserTab* TabById(std::uint64_t id);
// Runs then once a main window is open: on the next turn of the loop when one
// is, else on the turn after the next one joins (once it is built), for what
// is to be said over a window rather than before any shows.
void WhenOneIsOpen(std::function<void()> then);

}  // namespace MainWindows
