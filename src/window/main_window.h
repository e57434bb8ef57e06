#pragma once
// The browser window: browser, private and web-app windows. It owns its tabs
// and receives their reports. (Its painted chrome comes with later work.)

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/main_windows.h"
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

  // ---- tabs ----
  std::vector<std::unique_ptr<BrowserTab>> Tabs;
  int CurrentIndex = -1;
  std::vector<std::string> ClosedURLs;

  BrowserTab* CurrentTab();
  // Opens url in a new current tab (an empty url: a blank page for now).
  void NewTab(const std::string& url);
  void SelectTab(int index);

  // Tab reports.
  void TabStateChanged(BrowserTab* tab);
  void TabProgress(BrowserTab* tab, int percent);
  void TabTitleChanged(BrowserTab* tab);
  void TabURLChanged(BrowserTab* tab);

  // ---- MainWindowHooks ----
  bool IsClosing() const override { return WindowClosed; }
  bool PrivateWindow() const override { return IsPrivate; }
  std::string WebAppID() const override { return AppModeID; }
  bool IsMinimized() const override { return platform::Window::IsMinimized(); }
  void Restore() override { platform::Window::Restore(); }
  void ReceiveTab(const std::string& url) override;
  void RefreshAppearance() override {}
  void RefreshTheme() override {}
  void RefreshDevSettings() override {}
  void ToolbarChanged() override {}
  void RefreshFavorites() override {}
  int SleepingCount() override { return 0; }
  void RecoverAfterWake() override {}

 private:
  MainWindow();
  void Event_Opening();
  void Event_Closed() override;
  void Event_Resized() override;
  void RefreshUI();
  void LayoutTabs();

  std::optional<platform::WebContext> private_context_;
};
