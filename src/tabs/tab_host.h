#pragma once
// The window as the rules of its tab list see it: its state, its tabs in
// strip order and what it does for them (views, chrome, the services of other
// parts). A main window is one; tests put a stand-in in its place. The rules
// themselves live in tab_list, tab_reports, session_tabs and tab_groups.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/burst_save.h"
#include "tab/tab_state.h"
#include "tabs/window_tabs.h"

class AddressTyping;
class LoadFollower;
class OverviewControl;
class SplitPanes;
class StripControl;

class TabHost {
 public:
  // ---- the window ----
  // The closing guard: once true, work that comes later does nothing.
  virtual bool IsClosing() const = 0;
  // A private window keeps no history, session, pins or habits.
  virtual bool PrivateWindow() const = 0;
  // The web app a web-app window shows (one tab, others go to the browser); empty elsewhere.
  virtual std::string WebAppID() const = 0;
  // The responsive design view is on: no split view then.
  virtual bool ResponsiveView() const = 0;

  // ---- its tabs, in strip order ----
  // The list itself: the tabs, the current one, the closed ones.
  virtual TabSequence& Tabs() = 0;
  // Makes a tab for url ("" for the new-tab page), sets it up and appends it
  // at the end; an asleep tab may leave its view until it needs one. Null when
  // a private window cannot keep its data apart: the window has then told the
  // user and is closing.
  virtual TabState* MakeTab(const std::string& url, bool asleep) = 0;
  // Takes the tab out of the list, out of the window and closes its view.
  virtual void RemoveTab(int index) = 0;
  virtual void ShowTabView(int index, bool visible) = 0;
  // The first load of a new tab: url as it is, or the new-tab page with the
  // keyboard focus in the address field.
  virtual void FirstLoad(TabState& tab, const std::string& url) = 0;

  // ---- the window's chrome ----
  virtual void LayoutTabs() = 0;
  virtual void RefreshUI() = 0;
  virtual void RepaintStrip() = 0;
  // One tab's page moved on (a load begun or ended, a new title or address): its cell in the strip is
  // painted again and, for the current tab, what the chrome shows of it where that changed.
  virtual void RefreshTab(TabState& tab) = 0;
  // The address field, whose text the user may be typing: the field then keeps it.
  virtual AddressTyping& Address() = 0;
  virtual void NotifyPageActive(bool active) = 0;
  virtual void CloseSelfWindow() = 0;
  // Shows the window and brings it forward.
  virtual void BringForward() = 0;

  // ---- the rest of tab management ----
  // Hidden by a load; told when a tab is being selected.
  virtual OverviewControl& Overview() = 0;
  virtual void WakeTab(TabState& tab) = 0;
  // A thumbnail of a tab the user leaves.
  virtual void RequestThumb(TabState& tab) = 0;
  // A while after a load: a thumbnail of the tab that is current then (unless
  // loading or the program's own page), and what the window makes ahead once still.
  virtual void LoadSettled() = 0;
  // Reveals a tab selected, runs the loading ring.
  virtual StripControl& Strip() = 0;
  virtual SplitPanes& Split() = 0;

  // ---- other parts of the program ----
  // Hands an address to the browser (from a web-app window).
  virtual void HandToBrowser(const std::string& url) = 0;
  // Stops reading aloud when this tab is being read.
  virtual void StopReadingFor(TabState& tab) = 0;
  virtual void AddHistory(const std::string& title, const std::string& url) = 0;
  // Told of every finished load, after the thumbnail is armed.
  virtual LoadFollower& Loads() = 0;

  // ---- helpers on the above ----
  TabState* CurrentTabState() { return Tabs().CurrentState(); }
  // The tab's index, or -1.
  int IndexOfTab(const TabState* tab);
  int PinnedTabCount();
  // Expires when the window goes: deferred work checks it first.
  std::weak_ptr<TabHost*> Life() const { return life_; }
  // True, and stamped, when `every` has passed since the last time it said so.
  bool SessionSaveDue(std::int64_t now, std::int64_t every);
  // The session save that a change of the window's tabs schedules; dropped with the window.
  BurstSave& SessionSave() { return session_save_; }

 protected:
  TabHost() = default;
  ~TabHost() = default;
  TabHost(const TabHost&) = delete;
  TabHost& operator=(const TabHost&) = delete;

 private:
  std::shared_ptr<TabHost*> life_ = std::make_shared<TabHost*>(this);
  std::int64_t last_session_save_ = 0;  // monotonic micros
  BurstSave session_save_;
};
