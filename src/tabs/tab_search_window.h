#pragma once
// The tab search card: a small window over a main window that shows the tab
// search page in a web view filling it, queues the page's commands and runs
// them one by one ("close", "tabgo", "tabclose"). It closes itself when it
// loses the focus once it has been shown long enough, and deletes its page
// file when it closes. At most one is open (TabSearchPage::Current).

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class TabSearchView;

class TabSearchWindow : public platform::Window {
 public:
  static constexpr int kWidth = 580;
  static constexpr int kHeight = 440;

  // Makes the window and runs its opening; the caller places and shows it.
  // It owns itself and goes on a later turn of the loop after it closes.
  static TabSearchWindow* Make();
  ~TabSearchWindow() override;

  // List the tabs of private windows (else those of the other main windows).
  bool PrivateWindows = false;

  // Queues a page command address; it runs 1 ms later.
  void Command(const std::string& url);
  // Runs the oldest queued command.
  void RunCommand();
  // Writes the page and loads it; the page takes the focus 400 ms later.
  void LoadPage();
  void FocusPage();
  // The web view, null once closed.
  TabSearchView* View() { return mView.get(); }

 private:
  TabSearchWindow();
  void Event_Opening();
  void Event_Deactivated() override;
  void Event_Closed() override;
  // Runs fn ms later unless the window is gone by then.
  void Later(int ms, void (TabSearchWindow::*fn)());

  std::unique_ptr<TabSearchView> mView;
  std::vector<std::string> mQueue;
  bool mClosed = false;
  bool mGlass = false;
  bool mShownLongEnough = false;
  std::shared_ptr<TabSearchWindow*> life_ = std::make_shared<TabSearchWindow*>(this);
};
