#pragma once
// The browser window: browser, private and web-app windows. It owns its tabs
// and receives their reports. (Its painted chrome comes with later work.)

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/main_windows.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "platform/window.h"

class BrowserTab;

class MainWindow : public platform::Window, public MainWindowHooks {
 public:
  // Makes a main window, runs its opening and shows it. The window owns
  // itself: it is destroyed on a later turn of the loop after it closes.
  static MainWindow* Open();

  ~MainWindow() override;

  // ---- kind and life ----
  bool IsPrivate = false;  // the window's kind: a private window
  std::string AppModeID;   // the web app it shows, empty otherwise
  std::string AppModeName;
  bool WindowClosed = false;
  bool AddressEditing = false;  // the user is editing the address field

  // ---- tabs ----
  std::vector<std::unique_ptr<BrowserTab>> Tabs;
  int CurrentIndex = -1;
  std::vector<std::string> ClosedURLs;

  BrowserTab* CurrentTab();
  // Whether the tab is still one of this window's tabs.
  bool HasTab(const BrowserTab* tab) const;
  // Opens url unchanged in a new current tab, or the new-tab page for an
  // empty url. A web-app window that has a tab hands url to the browser.
  void NewTab(const std::string& url);
  void SelectTab(int index);

  // ---- tab reports ----
  void TabStateChanged(BrowserTab* tab);
  void TabProgress(BrowserTab* tab, std::int64_t percent);
  void TabTitleChanged(BrowserTab* tab);
  void TabURLChanged(BrowserTab* tab);
  // A page finished loading: www-only hosts, the visit record, the chrome.
  void TabLoaded(BrowserTab* tab);
  void PdfStateChanged(BrowserTab* tab);

  // ---- operations the tabs call ----
  // At most 5 downloads that start by themselves in any 30 s; true counts one.
  bool AllowDownloadBurst();
  // The window shows no status line: status texts go nowhere.
  void ShowStatus(const std::string& text) { (void)text; }
  // Loads url as it is in one of the window's tabs.
  void LoadWithWatch(BrowserTab* tab, const std::string& url);
  // The load of url failed in the tab: the error page, whose reload retries url.
  void ShowErrorPage(BrowserTab* tab, const std::string& url);
  void ShowHomeInTab(BrowserTab* tab);
  void ShowNewTabPage(BrowserTab* tab);
  void ShowBookmarksPage(BrowserTab* tab);
  // A page command the tab does not handle itself: obeyed only from the
  // program's own pages, 1 ms later.
  void FavCommand(BrowserTab* tab, const std::string& url);
  // Records a visit in the history (not in a private window).
  void AddHistory(const std::string& title, const std::string& url);
  // Reloads a tab: the failed address of an error page, a fresh new-tab or
  // bookmarks page, else the page shown.
  void ReloadTab(BrowserTab* tab);

  // The page command waiting for its turn, and its tab.
  std::string PendingFavURL;
  BrowserTab* PendingFavTab = nullptr;

  // ---- the program's own pages (files "rezuvid_..." in the temporary folder) ----
  // A "file://" address of a file directly inside the temporary folder whose
  // name begins with "rezuvid_".
  static bool IsOwnPage(const std::string& url);
  static bool IsInternalPage(const std::string& url) { return IsOwnPage(url); }
  // The new-tab page, or one of the program's own pages that history never records.
  static bool IsNewTab(const std::string& url);
  static std::string NewTabURL();
  // The "file://" address of a page file of that name in the temporary folder.
  static std::string PageFileURL(const std::string& name);
  static std::string HtmlEsc(const std::string& text);
  // The lower-case host of an address without user information and port; a
  // leading "www." stays. Empty without "://".
  static std::string RawHost(const std::string& url);

  // ---- MainWindowHooks ----
  bool IsClosing() const override { return WindowClosed; }
  bool PrivateWindow() const override { return IsPrivate; }
  std::string WebAppID() const override { return AppModeID; }
  bool IsMinimized() const override { return platform::Window::IsMinimized(); }
  void Restore() override { platform::Window::Restore(); }
  void ReceiveTab(const std::string& url) override;
  void RefreshAppearance() override {}
  void RefreshTheme() override {}
  void RefreshDevSettings() override;
  void ToolbarChanged() override {}
  void RefreshFavorites() override {}
  void FaviconsChanged() override {}
  int SleepingCount() override { return 0; }
  void RecoverAfterWake() override;

 private:
  MainWindow();
  void Event_Opening();
  void Event_Closed() override;
  void Event_Resized() override;
  void RefreshUI();
  void LayoutTabs();
  void RunFavCommand();
  // Writes a page file of the program; its address, or "" when it could not be written.
  static std::string WritePage(const std::string& name, const std::string& html);

  platform::OneShotTimer fav_timer_;
  std::deque<std::int64_t> download_starts_;  // monotonic micros of recent downloads

  std::optional<platform::WebContext> private_context_;
};
