/*
 * Carries out the opening, selecting and closing of a window's tabs. Every opening but an asleep
 * one runs through OpenAt, which appends a tab, moves it into place and then starts its load.
 * Selecting runs through SelectTab, which also ends a close while tabs remain. Indexes shift with
 * a move or a removal, so tabs are held by pointer across moves, and what is needed of a closing
 * tab is read before it goes.
 */
#include "tabs/tab_list.h"

#include <algorithm>
#include <limits>

#include "addressbar/address_typing.h"
#include "core/own_page.h"
#include "platform/loop.h"
#include "tabs/session_tabs.h"
#include "tabs/tab_closing.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_strip.h"
#include "tabs/split_panes.h"

int TabHost::IndexOfTab(const TabState* tab) {
  if (!tab) return -1;
  for (int i = 0; i < Tabs().Count(); ++i)
    if (Tabs().StateAt(i) == tab) return i;
  return -1;
}

// A refused call leaves the stamp alone, so the interval runs from the last call that returned
// true.
bool TabHost::SessionSaveDue(std::int64_t now, std::int64_t every) {
  if (now - last_session_save_ < every) return false;
  last_session_save_ = now;
  return true;
}

int TabHost::PinnedTabCount() {
  int count = 0;
  for (int i = 0; i < Tabs().Count(); ++i) count += Tabs().StateAt(i)->Pinned() ? 1 : 0;
  return count;
}

namespace TabList {
namespace {

double NowSeconds() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

// Whether the tab was opened from the opener's links, or from those of a tab
// opened so, and so on up the tabs still open.
bool OpenedFrom(TabSequence& tabs, const TabState& tab, std::uint64_t opener) {
  std::uint64_t id = tab.OpenerId();
  // The hops are bounded by the number of tabs, so opener ids that form a circle cannot keep the
  // loop running.
  for (int hops = 0; id != 0 && hops < tabs.Count(); ++hops) {
    if (id == opener) return true;
    const TabState* up = nullptr;
    for (int i = 0; i < tabs.Count() && !up; ++i)
      if (tabs.StateAt(i)->Id == id) up = tabs.StateAt(i);
    // A closed tab in between breaks the chain: what was opened below it no longer counts.
    if (!up) return false;
    id = up->OpenerId();
  }
  return false;
}

// A new tab for url at `at`, held after the pinned tabs, made current when
// select, else left behind the current one. A link's tab knows its opener
// and joins its group. Null when none is made.
TabState* OpenAt(TabHost& window, const std::string& url, int at, bool select, const TabState* opener) {
  if (window.IsClosing()) return nullptr;
  if (!window.WebAppID().empty() && window.Tabs().Count() > 0) {
    if (!url.empty()) window.HandToBrowser(url);
    return nullptr;
  }
  TabState* current = window.CurrentTabState();
  TabState* tab = window.MakeTab(url, false);
  if (!tab) return nullptr;
  if (opener) {
    tab->OpenedBy(*opener);
  }
  const int last = window.Tabs().Count() - 1;
  // With 2 pinned tabs among 5, the new one included, 0 becomes 2 and anything above 4 becomes 4.
  // The new tab must not be pinned itself, or the lower bound could pass the upper one.
  at = std::clamp(at, window.PinnedTabCount(), last);
  if (at != last) {
    window.Tabs().Move(last, at);
    window.Tabs().SetCurrent(window.IndexOfTab(current));
  }
  window.LayoutTabs();
  if (select) {
    SelectTab(window, at);
  } else {
    window.ShowTabView(at, false);
    window.RepaintStrip();
  }
  // Comes after the selection, which ends editing in the address field: a new-tab page puts the
  // keyboard focus there.
  window.FirstLoad(*tab, url);
  return tab;
}

}  // namespace

void NewTab(TabHost& window, const std::string& url) {
  OpenAt(window, url, std::numeric_limits<int>::max(), true, nullptr);
}

void OpenLink(TabHost& window, const TabState& opener, const std::string& url, bool in_front) {
  const int from = window.IndexOfTab(&opener);
  if (from < 0) {
    NewTab(window, url);
    return;
  }
  // For a tab A, then B opened from A, C opened from B and an unrelated D, the loop passes B and
  // C, so a link of A opens at 3, before D.
  int at = std::max(from + 1, window.PinnedTabCount());
  while (at < window.Tabs().Count() && OpenedFrom(window.Tabs(), *window.Tabs().StateAt(at), opener.Id)) ++at;
  OpenAt(window, url, at, in_front, &opener);
}

void ReopenClosed(TabHost& window) {
  if (std::optional<ClosedTab> closed = window.Tabs().TakeClosed())
    OpenAt(window, closed->url, closed->index, true, nullptr);
}

TabState* AddAsleep(TabHost& window, const std::string& url) {
  if (window.IsClosing() || !window.WebAppID().empty()) return nullptr;
  TabState* tab = window.MakeTab(url, true);
  if (!tab) return nullptr;
  tab->ShowAddress(url);
  tab->Sleep();
  window.ShowTabView(window.Tabs().Count() - 1, false);
  return tab;
}

void SelectTab(TabHost& window, int index) {
  window.Overview().SelectionChanging();
  TabState* tab = window.Tabs().StateAt(index);
  if (!tab) return;
  const double now = NowSeconds();
  TabState* left = window.CurrentTabState();
  if (left) left->MarkActive(now);
  tab->MarkActive(now);
  if (tab->Sleeping()) window.WakeTab(*tab);
  // Asked for before the loop below hides the view of the tab being left. After a close the new
  // current tab is already set, so left equals tab and nothing is requested.
  if (left && left != tab) window.RequestThumb(*left);
  window.Tabs().SetCurrent(index);
  window.Strip().Reveal(index);
  if (window.Split().Active() && !window.Split().IsPane(*tab)) window.Split().Reset();
  // Read after the reset above, so that a split just ended shows no second pane.
  const bool split = window.Split().Active();
  for (int i = 0; i < window.Tabs().Count(); ++i)
    window.ShowTabView(i, i == index || (split && window.Split().IsPane(*window.Tabs().StateAt(i))));
  window.LayoutTabs();
  window.NotifyPageActive(true);
  window.Address().EndEditing();
  window.RefreshUI();
}

void ActivateTab(TabHost& window, int index) {
  if (window.IsClosing() || !window.Tabs().StateAt(index)) return;
  window.BringForward();
  SelectTab(window, index);
}

void CloseTabAt(TabHost& window, int index) {
  if (window.IsClosing()) return;
  CloseTab(window, index, true);
}

void CloseTab(TabHost& window, int index, bool remember) {
  TabState* tab = window.Tabs().StateAt(index);
  if (!tab) return;
  if (remember && !tab->PageURL().empty() && !OwnPage::IsNewTab(tab->PageURL()))
    window.Tabs().KeepClosed(tab->PageURL(), index);
  if (window.Split().IsPane(*tab)) window.Split().Reset();
  window.StopReadingFor(*tab);
  // Read now because tab is not to be used after RemoveTab.
  const bool pinned = tab->Pinned();
  window.RemoveTab(index);
  if (pinned) SessionTabs::SyncPinned(window);
  if (window.Tabs().Count() == 0) {
    window.Tabs().SetCurrent(-1);
    window.CloseSelfWindow();
    return;
  }
  // Here index is the closed tab's former place, while the count is already the smaller one.
  window.Tabs().SetCurrent(TabClosing::CurrentAfterClose(index, window.Tabs().CurrentIndex(), window.Tabs().Count()));
  SelectTab(window, window.Tabs().CurrentIndex());
}

}  // namespace TabList
