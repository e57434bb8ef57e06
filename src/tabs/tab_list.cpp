#include "tabs/tab_list.h"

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

bool TabHost::SessionSaveDue(std::int64_t now, std::int64_t every) {
  if (now - last_session_save_ < every) return false;
  last_session_save_ = now;
  return true;
}

int TabHost::PinnedTabCount() {
  int count = 0;
  for (int i = 0; i < Tabs().Count(); ++i) count += Tabs().StateAt(i)->Pinned ? 1 : 0;
  return count;
}

namespace TabList {
namespace {

double NowSeconds() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

}  // namespace

void NewTab(TabHost& window, const std::string& url) {
  if (window.IsClosing()) return;
  if (!window.WebAppID().empty() && window.Tabs().Count() > 0) {
    if (!url.empty()) window.HandToBrowser(url);
    return;
  }
  TabState* tab = window.MakeTab(url, false);
  if (!tab) return;
  window.LayoutTabs();
  SelectTab(window, window.Tabs().Count() - 1);
  window.FirstLoad(*tab, url);
}

TabState* AddAsleep(TabHost& window, const std::string& url) {
  if (window.IsClosing() || !window.WebAppID().empty()) return nullptr;
  TabState* tab = window.MakeTab(url, true);
  if (!tab) return nullptr;
  tab->PageURL = url;
  tab->Sleeping = true;
  window.ShowTabView(window.Tabs().Count() - 1, false);
  return tab;
}

void SelectTab(TabHost& window, int index) {
  window.Overview().SelectionChanging();
  TabState* tab = window.Tabs().StateAt(index);
  if (!tab) return;
  const double now = NowSeconds();
  TabState* left = window.CurrentTabState();
  if (left) left->LastActive = now;
  tab->LastActive = now;
  if (tab->Sleeping) window.WakeTab(*tab);
  if (left && left != tab) window.RequestThumb(*left);
  window.Tabs().SetCurrent(index);
  window.Strip().Reveal(index);
  if (window.Split().Active() && !window.Split().IsPane(*tab)) window.Split().Reset();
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
  if (remember && !tab->PageURL.empty() && !OwnPage::IsNewTab(tab->PageURL)) window.Tabs().KeepClosed(tab->PageURL);
  if (window.Split().IsPane(*tab)) window.Split().Reset();
  window.StopReadingFor(*tab);
  const bool pinned = tab->Pinned;
  window.RemoveTab(index);
  if (pinned) SessionTabs::SyncPinned(window);
  if (window.Tabs().Count() == 0) {
    window.Tabs().SetCurrent(-1);
    window.CloseSelfWindow();
    return;
  }
  window.Tabs().SetCurrent(TabClosing::CurrentAfterClose(index, window.Tabs().CurrentIndex(), window.Tabs().Count()));
  SelectTab(window, window.Tabs().CurrentIndex());
}

}  // namespace TabList
