#pragma once
// The window as its tabs see it: what a tab asks of the window it belongs to
// and what it reports to it. A main window is one; a tab of no window has
// none, and tests may put a stand-in in its place.

#include <cstdint>
#include <memory>
#include <string>

class BrowserTab;
namespace platform {
class Window;
class PermissionRequest;
struct PageNotification;
}

class TabOwner {
 public:
  // ---- what the tab asks ----
  virtual bool PrivateWindow() const = 0;
  // The window is closing: its tabs start nothing more.
  virtual bool IsClosing() const = 0;
  // The tab at the window's current index, null when there is none.
  virtual BrowserTab* CurrentTab() = 0;
  // At most 5 downloads that start by themselves in any 30 s; true counts one.
  virtual bool AllowDownloadBurst() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Hides the status bubble should it still show text.
  virtual void EndStatus(const std::string& text) = 0;
  // The window that the tab's dialogs stand over.
  virtual platform::Window* DialogParent() = 0;

  // Whether the user sees the tab: the current tab, or a side of the split view shown.
  virtual bool NotifTabVisible(BrowserTab* tab) = 0;
  // A request of the tab's page that the user decides: asked in turn, one
  // question of the window at a time, and answered.
  virtual void NotifAsk(BrowserTab* tab, const std::string& host,
                        std::shared_ptr<platform::PermissionRequest> request) = 0;
  // A notification of the tab's page, posted when its site may notify.
  virtual void NotifShow(BrowserTab* tab, const std::string& host, const platform::PageNotification& shown) = 0;

  // A tab made with its view for later has just made it: the window places and sets it up.
  virtual void ViewMade(BrowserTab* tab) = 0;

  // ---- loads the window carries out for the tab ----
  virtual void ShowHomeInTab(BrowserTab* tab) = 0;
  // A page command the tab does not handle itself.
  virtual void QueuePageCommand(BrowserTab* tab, const std::string& url) = 0;
  // Opens url unchanged in a new current tab.
  virtual void NewTab(const std::string& url) = 0;
  // Opens a link the user asked of the tab's page in a new tab beside it,
  // behind the current tab unless in_front.
  virtual void OpenLinkInNewTab(BrowserTab* tab, const std::string& url, bool in_front) = 0;

  // ---- the tab's reports ----
  virtual void TabStateChanged(BrowserTab* tab) = 0;
  virtual void TabProgress(BrowserTab* tab, std::int64_t percent) = 0;
  virtual void TabTitleChanged(BrowserTab* tab) = 0;
  virtual void TabURLChanged(BrowserTab* tab) = 0;
  virtual void TabLoaded(BrowserTab* tab) = 0;
  virtual void PdfStateChanged(BrowserTab* tab) = 0;
  // The page has put one of its elements in full screen or taken it out.
  virtual void PageFullscreenChanged(BrowserTab* tab) { (void)tab; }

 protected:
  TabOwner() = default;
  ~TabOwner() = default;
  TabOwner(const TabOwner&) = delete;
  TabOwner& operator=(const TabOwner&) = delete;
};
