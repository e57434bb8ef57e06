#pragma once
// The tab overview of a main window: a page laid over the web content below
// the chrome, shown once the current tab's picture is taken (280 ms after it
// is asked for at the latest) and closed with a 0.2 s fade. Its page commands
// run one per turn; the window answers through its basics, its tab list and
// TabOverviewHost.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/window_basics.h"
#include "pages/command_queue.h"
#include "platform/geometry.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "tabs/tab_overview_view.h"
#include "tabs/window_tabs.h"

class BrowserTab;

class TabOverviewHost {  // what the overview needs of its window besides its basics and its tabs
 public:
  // Puts the overview's view into the window at frame, above the rest.
  virtual void PlaceOverview(platform::View& view, const platform::Rect& frame) = 0;
  // The window's tabs as the page's data (TabOverviewPage::DataJS).
  virtual std::string OverviewData() = 0;
  virtual void ActivateTab(int index) = 0;
  virtual void CloseTabAt(int index) = 0;
  // A page of the window's own, loaded out of sight (its start page made
  // ahead), whose web process the overview's views may share; null when none.
  virtual const platform::WebView* OverviewShare() = 0;
  // A private window's own data store, on which its overview's views are made
  // apart from every ordinary one; none for an ordinary window.
  virtual std::optional<platform::WebContext> OverviewStore() = 0;

 protected:
  ~TabOverviewHost() = default;
};

class OverviewControl {  // what the tab strip and the tab list ask of the overview
 public:
  virtual void Open() = 0;
  virtual void Hide() = 0;
  virtual void SelectionChanging() = 0;

 protected:
  ~OverviewControl() = default;
};

class TabOverview final : public OverviewControl, private TabOverviewViewOwner {
 public:
  // The window's closing guard stops it showing anything or running a command.
  TabOverview(TabOverviewHost& host, WindowBasics& window, const WindowTabs<BrowserTab>& tabs)
      : host_(host), window_(window), tabs_(tabs) {}
  TabOverview(const TabOverview&) = delete;
  TabOverview& operator=(const TabOverview&) = delete;

  // The "taboverview" command and the strip's overview button: the overview
  // shows with the current tab's picture, 280 ms later at the latest (nothing
  // within 0.45 s after an overview began to close); a shown overview closes instead.
  void Open() override;
  // Makes the next overview's view ahead, out of sight, a while after one
  // closed: a new view's first frame is the slowest part of showing it.
  void PrepareLater();
  // A page of the window has loaded: once the window has been still a while,
  // the overview is made ahead beside its start page made ahead, in that
  // page's process (a window's first overview too).
  void PageLoaded();
  // The view made ahead goes (memory runs low, the window is out of use), made again by Resume.
  void Release();
  // The window is in use again: once it is still, as after a load.
  void Resume();
  // Begins the fade of a shown overview and gives the keyboard back to the current tab.
  void Hide() override;
  // A tab is being selected: a shown overview closes, unless the selection
  // follows a tab it closes itself.
  void SelectionChanging() override;

  // The view shown, the one fading out, null when none.
  TabOverviewView* View() const { return shown_.get(); }
  TabOverviewView* Fading() const { return fading_.get(); }
  TabOverviewView* Ready() const { return ready_.get(); }
  // While it closes a tab itself.
  bool Keeping() const { return keep_; }
  std::size_t CommandsWaiting() const { return queue_.Size(); }

 private:
  void Show();
  void MakeReady();
  void MakeWhenStill();
  // Whether the view is in the process of the window's start page made ahead.
  bool InShare(const TabOverviewView& view);
  // Whether a faded view can serve as the next one made ahead.
  bool Reusable(const TabOverviewView& view);
  // Out of sight, its page still until shown.
  void Park(TabOverviewView& view);
  // Over the web content, at x.
  platform::Rect FrameAt(int x);
  // In the window's own process or data store where it has one.
  platform::WebViewOptions ViewOptions();
  // The view and its page for the overview shown now: the one made ahead when it has loaded.
  std::unique_ptr<TabOverviewView> ViewToShow(const platform::Rect& frame);
  void RemoveFaded();
  // Each runs 1 ms later, in the order they came.
  void OverviewCommand(const std::string& url) override;
  void OverviewLoaded() override;
  // Its entry plays and it takes the keyboard.
  void OverviewShown(TabOverviewView& view);
  void RunCommand(const std::string& url);

  TabOverviewHost& host_;
  WindowBasics& window_;
  const WindowTabs<BrowserTab>& tabs_;
  std::unique_ptr<TabOverviewView> shown_;
  std::unique_ptr<TabOverviewView> fading_;
  std::unique_ptr<TabOverviewView> ready_;  // out of sight, serving nobody until shown
  platform::OneShotTimer ready_timer_;
  platform::OneShotTimer still_timer_;
  int still_tries_ = 0;
  std::string ready_text_;  // the page the one made ahead loaded
  std::uint64_t openings_ = 0;
  std::uint64_t waiting_ = 0;  // the opening waiting to show; 0 for none
  bool keep_ = false;
  bool released_ = false;
  CommandQueue queue_{[this](const CommandQueue::Entry& e) { RunCommand(e.url); }};
  std::shared_ptr<TabOverview*> life_ = std::make_shared<TabOverview*>(this);
};
