#pragma once
// The web view of the tab search window. It lets only the tab search page
// file load; page commands go to its window, every other address is refused.

#include <string>

#include "platform/webview.h"

class TabSearchWindow;

class TabSearchView : public platform::WebView {
 public:
  TabSearchView();

  // The window that owns it and runs its page's commands.
  TabSearchWindow* Owner = nullptr;

  // True cancels the navigation.
  bool Event_CancelLoad(const std::string& url);
};
