#pragma once
// The tab search card: a page window over a main window listing the tabs of
// all windows of one privacy; its commands are "close", "tabgo" and
// "tabclose". At most one is open (TabSearchPage::Current).

#include "pages/page_window.h"

class TabSearchView;

class TabSearchWindow : public PageWindow {
 public:
  static constexpr int kWidth = 580;
  static constexpr int kHeight = 440;

  // Makes the window and runs its opening; the caller places and shows it.
  static TabSearchWindow* Make();

  // List the tabs of private windows (else those of the other main windows).
  bool PrivateWindows = false;

  TabSearchView* View();

 private:
  TabSearchWindow();
  std::string WritePage(bool glass) override;
  void DeletePage() override;
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override;
  void Closing() override;
};
