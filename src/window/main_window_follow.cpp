// The window's tabs: what they ask of it, and the signals of theirs that the
// window and its parts follow while the tab is the window's.
#include <utility>

#include "siteperms_ui/permission_questions.h"
#include "tab/browser_tab.h"
#include "tabs/tab_list.h"
#include "tabs/tab_reports.h"
#include "window/main_window.h"
#include "window/window_parts.h"
#include "window/window_tab_place.h"

// The tab gets a plain pointer to place_, which the window goes on owning. It joins before its
// signals are followed, so a handler never runs here for a tab without its place.
void MainWindow::Adopt(BrowserTab& tab) {
  tab.JoinWindow(place_.get());
  Follow(tab);
}

// Each handler is registered under this window and captures it, so none may run once the window is
// gone. Handlers that receive a tab pass on that tab rather than CurrentTab(), because a tab in
// the background signals too.
void MainWindow::Follow(BrowserTab& tab) {
  TabSignals& s = tab.Signals();
  s.loadState.Observe(this, [this](BrowserTab& t) {
    TabReports::TabStateChanged(*this, t.State());
    parts_->Questions().PageMoved();  // a question of the page that went closes
  });
  s.progress.Observe(this, [this](BrowserTab& t, std::int64_t percent) {
    TabReports::TabProgress(*this, t.State(), percent);
  });
  s.title.Observe(this, [this](BrowserTab& t) { TabReports::TabTitleChanged(*this, t.State()); });
  s.address.Observe(this, [this](BrowserTab& t) { TabReports::TabURLChanged(*this, t.State()); });
  s.loaded.Observe(this, [this](BrowserTab& t) {
    TabReports::TabLoaded(*this, t.State());
    // A visit here is in every window's history; a private one is in none.
    if (!IsPrivate) RefreshReadyPagesEverywhere();
  });
  // Only the tab in front refreshes the window; the same signal from a background tab is dropped
  // here.
  s.pdf.Observe(this, [this](BrowserTab& t) {
    if (!WindowClosed && &t == CurrentTab()) RefreshUI();
  });
  s.fullscreen.Observe(this, [this](BrowserTab& t) { PageFullscreenChanged(&t); });
  s.viewMade.Observe(this, [this](BrowserTab& t) { ViewMade(&t); });
  s.status.Observe(this, [this](const std::string& text) { ShowStatus(text); });
  s.statusEnd.Observe(this, [this](const std::string& text) { EndStatus(text); });
  s.home.Observe(this, [this](BrowserTab& t) {
    if (!WindowClosed) ShowNewTabPage(&t);
  });
  // Start is the only value tested, so whatever else WrittenPage holds, now or later, ends up at
  // the bookmarks page.
  s.rewrite.Observe(this, [this](BrowserTab& t, WrittenPage page) {
    if (page == WrittenPage::Start)
      ShowNewTabPage(&t);
    else
      ShowBookmarksPage(&t);
  });
  s.pageCommand.Observe(this, [this](BrowserTab& t, const std::string& url) { QueuePageCommand(&t, url); });
  s.newTab.Observe(this, [this](const std::string& url) { NewTab(url); });
  // Unlike newTab, which carries just an address, this signal names the tab the link came from and
  // whether the new one opens in front.
  s.linkInNewTab.Observe(this, [this](BrowserTab& t, const std::string& url, bool in_front) {
    TabList::OpenLink(*this, t.State(), url, in_front);
  });
  // The handler takes its own share of the request and moves it into Ask, so nothing here keeps
  // the request alive once the question holds it.
  s.permission.Observe(this, [this](BrowserTab& t, const std::string& host,
                                    std::shared_ptr<platform::PermissionRequest> request) {
    parts_->Questions().Ask(&t, host, std::move(request));
  });
  s.notification.Observe(this, [this](BrowserTab& t, const std::string& host,
                                      const platform::PageNotification& shown) { NotifShow(&t, host, shown); });
}
