#pragma once
// The window as its tabs ask it: what a tab must know of the window it
// belongs to. A tab of no window asks no one; tests may put a stand-in in its
// place. What a tab tells goes the other way, as its signals (tab_signals.h).

namespace platform {
class Window;
}

class BrowserTab;

class TabPlace {
 public:
  virtual bool PrivateWindow() const = 0;
  // The window is closing: its tabs start nothing more.
  virtual bool IsClosing() const = 0;
  // The tab at the window's current index, null when there is none.
  virtual BrowserTab* CurrentTab() = 0;
  // Whether the user sees the tab: the current tab, or a side of the split view shown.
  virtual bool TabVisible(BrowserTab& tab) = 0;
  // At most 5 downloads that start by themselves in any 30 s; true counts one.
  virtual bool AllowDownloadBurst() = 0;
  // The window that the tab's dialogs stand over.
  virtual platform::Window* DialogParent() = 0;

 protected:
  TabPlace() = default;
  ~TabPlace() = default;
  TabPlace(const TabPlace&) = delete;
  TabPlace& operator=(const TabPlace&) = delete;
};
