/*
 * Gathers page addresses from the tabs of the open main windows and hands them to the settings as
 * whole lists, one for the session and one for the pinned tabs. Each save rebuilds its list
 * through the hooks of all the windows, so the window that asked for it only supplies the
 * conditions, the clock stamp and the timer. Pinning changes the tab's state first, then its
 * place, and writes the pinned list last.
 */
#include "tabs/session_tabs.h"

#include "core/main_windows.h"
#include "core/own_page.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "platform/loop.h"

namespace SessionTabs {
namespace {

constexpr std::int64_t kSessionSaveMicros = 20 * 1000000LL;
// A burst of changes (a folder of favorites opened in tabs) makes one save.
constexpr int kSessionSoonMs = 1000;

bool KeepsSession(TabHost& window) {
  return !window.IsClosing() && !window.PrivateWindow() && Text::EqualsNoCase(Settings::Browsing().Startup, "restore");
}

void SaveEveryWindow() {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* other = MainWindows::At(i)) other->AddSessionTo(list);
  // With no address gathered nothing is written, so an empty moment does not replace the session
  // saved before.
  if (!list.empty()) Settings::SaveSession(list);
}

}  // namespace

void AddSessionTo(TabHost& window, std::vector<std::string>& list) {
  if (window.IsClosing() || window.PrivateWindow() || !window.WebAppID().empty()) return;
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const TabState& tab = *window.Tabs().StateAt(i);
    // A sleeping tab keeps the address of its page, which it reloads on waking.
    if (!tab.PageURL().empty() && !OwnPage::IsNewTab(tab.PageURL()) && !tab.Pinned()) list.push_back(tab.PageURL());
  }
}

void SaveSessionPeriodic(TabHost& window) {
  if (!KeepsSession(window)) return;
  // Stamped before gathering: the next save waits even when this one writes nothing.
  if (!window.SessionSaveDue(platform::MonotonicMicros(), kSessionSaveMicros)) return;
  SaveEveryWindow();
}

void SaveSessionSoon(TabHost& window) {
  if (!KeepsSession(window) || !window.WebAppID().empty()) return;
  // The conditions are tested again when the timer fires, since the window may have begun closing
  // or the start-up choice may have changed in that second.
  window.SessionSave().Schedule(kSessionSoonMs, [&window] {
    // A window that began closing writes its tabs itself.
    if (KeepsSession(window)) SaveEveryWindow();
  });
}

void TogglePin(TabHost& window, int index) {
  TabState* tab = window.Tabs().StateAt(index);
  if (!tab || window.PrivateWindow()) return;
  // Held by its state and not by its index: Move shifts the indices, and IndexOfTab finds the new
  // one afterwards.
  TabState* current = window.CurrentTabState();
  if (!tab->Pinned()) {
    if (tab->PageURL().empty() || OwnPage::IsNewTab(tab->PageURL())) return;
    tab->Pin(tab->PageURL());
    tab->LeaveGroup();
    // The tab already counts as pinned here, hence the minus one: with two pinned before, the
    // count is 3 and the tab goes to index 2, the end of the run.
    window.Tabs().Move(index, window.PinnedTabCount() - 1);
  } else {
    tab->Unpin();
    // The tab no longer counts: of three pinned, two remain, and index 2 is the first place after
    // them.
    window.Tabs().Move(index, window.PinnedTabCount());
  }
  window.Tabs().SetCurrent(window.IndexOfTab(current));
  window.LayoutTabs();
  window.RepaintStrip();
  SyncPinned(window);
}

void SyncPinned(TabHost& window) {
  if (window.PrivateWindow()) return;
  std::vector<std::string> list;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* other = MainWindows::At(i);
    if (other && !other->PrivateWindow()) other->AddPinnedTo(list);
  }
  // Unlike the session, an empty list is stored too, so unpinning the last pinned tab clears the
  // saved one.
  Settings::Sites().PinnedURLs = std::move(list);
  Settings::SavePinned();
}

void AddPinnedTo(TabHost& window, std::vector<std::string>& list) {
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const TabState& tab = *window.Tabs().StateAt(i);
    if (tab.Pinned() && !tab.PinnedURL().empty()) list.push_back(tab.PinnedURL());
  }
}

}  // namespace SessionTabs
