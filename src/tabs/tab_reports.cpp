#include "tabs/tab_reports.h"

#include <functional>

#include "addressbar/address_typing.h"
#include "core/history_store.h"
#include "core/text.h"
#include "platform/loop.h"
#include "tab/habits.h"
#include "tab/load_follower.h"
#include "tab/page_index.h"
#include "tabs/session_tabs.h"
#include "tabs/tab_strip.h"

namespace TabReports {
namespace {

constexpr int kThumbMs = 1400;

// Runs work on the window later, unless it has gone or begun closing by then.
void Later(TabHost& window, int delay_ms, std::function<void(TabHost&)> work) {
  platform::CallLater(delay_ms, [life = window.Life(), work = std::move(work)] {
    std::shared_ptr<TabHost*> alive = life.lock();
    if (!alive || (*alive)->IsClosing()) return;
    work(**alive);
  });
}

}  // namespace

void TabLoaded(TabHost& window, TabState& tab) {
  if (window.IsClosing()) return;
  window.Strip().UpdateSpinner();
  window.AddHistory(tab.PageTitle(), tab.PageURL());
  SessionTabs::SaveSessionPeriodic(window);
  SessionTabs::SaveSessionSoon(window);
  if (!window.PrivateWindow()) {
    Habits::Learn(tab.PageURL(), false);
    PageIndex::Learn(tab.PageURL(), tab.PageTitle());
  }
  Later(window, kThumbMs, [](TabHost& w) { w.LoadSettled(); });
  window.Loads().PageLoaded(tab);
  if (&tab == window.CurrentTabState()) window.Address().EndEditing();
  window.RefreshTab(tab);
}

void TabProgress(TabHost& window, TabState& tab, std::int64_t percent) {
  if (window.IsClosing()) return;
  if (percent >= 0 && percent <= 100) tab.Progressed(percent);
}

void TabURLChanged(TabHost& window, TabState& tab) {
  if (window.IsClosing()) return;
  if (!window.PrivateWindow()) Habits::Learn(tab.PageURL(), false);
  window.AddHistory(tab.PageTitle(), tab.PageURL());
  SessionTabs::SaveSessionSoon(window);
  // A change inside the page never overwrites the user's typing.
  if (&tab != window.CurrentTabState() || !window.Address().Editing()) window.RefreshTab(tab);
}

void TabStateChanged(TabHost& window, TabState& tab) {
  if (window.IsClosing()) return;
  // A load that begins may be the tab's move to another page.
  SessionTabs::SaveSessionSoon(window);
  window.Strip().UpdateSpinner();
  window.RefreshTab(tab);
}

void TabTitleChanged(TabHost& window, TabState& tab) {
  if (window.IsClosing() || Text::EqualsNoCase(tab.LastShownTitle(), tab.PageTitle())) return;
  tab.TitleHandled();
  // A private window's titles stay out of the history, like its visits.
  if (!window.PrivateWindow() && !tab.PageTitle().empty() && !Settings::History().URLs().empty() &&
      !Settings::History().Titles().empty() && Text::EqualsNoCase(Settings::History().URLs().front(), tab.PageURL())) {
    Settings::History().EditTitles().front() = tab.PageTitle();
    Settings::History().SaveLater();
  }
  window.RefreshTab(tab);
}

}  // namespace TabReports
