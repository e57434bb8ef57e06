#pragma once
// The web view that shows the tab overview page over a main window's web
// content. It lets only the overview page file load; page commands go to the
// window it serves, every other address is refused.

#include <string>

#include "platform/webview.h"

// What the overview page asks of the window it serves.
class TabOverviewHost {
 public:
  // A page command of the overview.
  virtual void OverviewCommand(const std::string& url) = 0;
  // The overview page has loaded.
  virtual void OverviewLoaded() = 0;

 protected:
  ~TabOverviewHost() = default;
};

class TabOverviewView : public platform::WebView {
 public:
  TabOverviewView();

  // The window whose overview it shows; cleared when the overview begins to
  // fade, after which the page reaches nobody.
  TabOverviewHost* HostWin = nullptr;

  // True cancels the navigation.
  bool Event_CancelLoad(const std::string& url);
  void Event_DocumentComplete();
};
