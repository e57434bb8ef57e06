#pragma once
// The web view that shows the tab overview page over a main window's web
// content. It lets only the overview page file load; page commands go to the
// window it serves, every other address is refused.

#include <string>

#include "platform/webview.h"

class MainWindow;

class TabOverviewView : public platform::WebView {
 public:
  TabOverviewView();

  // The window whose overview it shows; cleared when the overview begins to
  // fade, after which the page reaches nobody.
  MainWindow* HostWin = nullptr;

  // True cancels the navigation.
  bool Event_CancelLoad(const std::string& url);
  void Event_DocumentComplete();
};
