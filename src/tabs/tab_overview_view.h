#pragma once
// The web view that shows the tab overview page over a main window's web
// content: its page file only; page commands go to the overview it serves.

#include <string>

#include "pages/page_view.h"

// What the overview page asks of the overview that shows it.
class TabOverviewViewOwner {
 public:
  // A page command of the overview.
  virtual void OverviewCommand(const std::string& url) = 0;
  // The overview page has loaded.
  virtual void OverviewLoaded() = 0;

 protected:
  ~TabOverviewViewOwner() = default;
};

class TabOverviewView : public PageView {
 public:
  // file: its page file, the one written for each overview unless given.
  explicit TabOverviewView(std::string file = {}, const platform::WebViewOptions& options = {});

  // The overview it shows; cleared when the overview begins to fade, after
  // which the page reaches nobody.
  TabOverviewViewOwner* Owner = nullptr;

  void Event_DocumentComplete() override;

 private:
  void HandCommand(const std::string& url) override;
};
