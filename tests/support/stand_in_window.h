#pragma once
// A main window as the core sees it: joins the registry while it lives and
// records, in order, which of its operations were called.

#include <functional>
#include <string>
#include <vector>

#include "core/main_windows.h"

namespace testsupport {

class StandInWindow : public MainWindowHooks {
 public:
  explicit StandInWindow(int sleeping = 0) : sleeping_(sleeping) { MainWindows::Join(this); }
  ~StandInWindow() override { MainWindows::Leave(this); }
  bool IsClosing() const override { return closing; }
  bool PrivateWindow() const override { return is_private; }
  std::string WebAppID() const override { return app_id; }
  bool IsMinimized() const override { return minimized; }
  void Restore() override {
    minimized = false;
    Count("restore");
  }
  void ReceiveTab(const std::string& url) override {
    received.push_back(url);
    Count("receive");
  }
  void RefreshAppearance() override { Count("appearance"); }
  void RefreshTheme() override { Count("theme"); }
  void RefreshDevSettings() override { Count("dev"); }
  void ToolbarChanged() override { Count("toolbar"); }
  void RefreshFavorites() override { Count("favorites"); }
  void FaviconsChanged() override { Count("favicons"); }
  void RecoverAfterWake() override { Count("recover"); }
  bool HasTab(const BrowserTab*) const override { return false; }
  BrowserTab* TabById(std::uint64_t) const override { return nullptr; }
  int SleepingCount() override { return sleeping_; }
  void AddSessionTo(std::vector<std::string>& list) override {
    list.insert(list.end(), session.begin(), session.end());
    Count("session");
  }
  void AddPinnedTo(std::vector<std::string>& list) override {
    list.insert(list.end(), pinned.begin(), pinned.end());
    Count("pinned");
  }
  std::string TabListJS(int window_number) override {
    Count("tablist");
    return tab_list ? tab_list(window_number) : "";
  }
  void ApplyPrefs() override { Count("prefs"); }
  void RefreshDownloadIcon() override { Count("downloads"); }
  void ShowDownloadsFlyout() override { Count("flyout"); }
  void ActivateTab(int index) override { Count(("activate " + std::to_string(index)).c_str()); }
  void CloseTabAt(int index) override { Count(("close " + std::to_string(index)).c_str()); }
  void ReadAloudChanged() override {}
  void ShowPasswords() override { Count("passwords"); }
  void RefreshSitePerms() override { Count("siteperms"); }
  void OpenBookmarksManager() override { Count("bookmarks"); }

  bool closing = false;
  bool is_private = false;
  bool minimized = false;
  std::string app_id;
  std::vector<std::string> received;  // addresses handed over as new tabs
  std::vector<std::string> session;   // what it adds to the saved session
  std::vector<std::string> pinned;    // what it adds to the pinned list
  std::function<std::string(int)> tab_list;  // its tab list piece for a window number
  std::string calls;             // the operations called, joined by blanks
  std::function<void()> during;  // runs inside each call

 private:
  void Count(const char* what) {
    calls += calls.empty() ? what : std::string(" ") + what;
    if (during) during();
  }
  int sleeping_;
};

}  // namespace testsupport
