#pragma once
// The web view of the tab search window: its page file only; page commands
// go to its window.

#include "pages/page_view.h"

class TabSearchWindow;

class TabSearchView : public PageView {
 public:
  TabSearchView();

  // The window that owns it and runs its page's commands.
  TabSearchWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
};
