#pragma once
// The web view that shows the tab overview page over a main window's web
// content: its page file only; page commands go to the window it serves.

#include <string>

#include "pages/page_view.h"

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

class TabOverviewView : public PageView {
 public:
  TabOverviewView();

  // The window whose overview it shows; cleared when the overview begins to
  // fade, after which the page reaches nobody.
  TabOverviewHost* HostWin = nullptr;

  void Event_DocumentComplete() override;

 private:
  void HandCommand(const std::string& url) override;
};
