#pragma once
// One tab: a web view owned by one main window, with its page state.

#include <memory>
#include <string>

#include "platform/webview.h"

class MainWindow;

class BrowserTab {
 public:
  BrowserTab(MainWindow& owner, const platform::WebViewOptions& options);
  ~BrowserTab();
  BrowserTab(const BrowserTab&) = delete;
  BrowserTab& operator=(const BrowserTab&) = delete;

  MainWindow& Owner() const { return owner_; }
  platform::WebView& Web() { return *web_; }

  // Loads an address as it is.
  void LoadURL(const std::string& url);

  std::string PageURL;
  std::string PageTitle;
  int Progress = 0;  // percent
  bool IsLoading = false;

 private:
  MainWindow& owner_;
  std::unique_ptr<platform::WebView> web_;
};
