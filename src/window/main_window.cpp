/*
 * Carries a main window from its opening to its deletion and leaves the tab rules, session saving
 * and chrome to TabList, SessionTabs and the window's parts. Open may start the first page's load,
 * then constructs the window, runs Event_Opening and presents it. A close passes through
 * Event_CloseRequest, which may refuse once for a private window's veil, then Event_Closed, which
 * saves what is kept and queues the deletion. WindowClosed is the guard shared by both ends: late
 * timers and calls from other windows test it before acting.
 */
#include "window/main_window.h"

#include <algorithm>
#include <utility>

#include "core/own_page.h"
#include "addressbar/address_bar.h"
#include "autofill/login_watch.h"
#include "core/history_store.h"
#include "core/host_key.h"
#include "core/loc.h"
#include "core/loc_window.h"
#include "core/page_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "profile/profile.h"
#include "pages/ready_page.h"
#include "prefs/prefs_ahead.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/timeline.h"
#include "siteperms_ui/permission_questions.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "tab/visit_history.h"
#include "tab/web_inspector.h"
#include "tabs/session_tabs.h"
#include "tabs/tab_list.h"
#include "tabs/tab_overview.h"
#include "webapps/webapps.h"
#include "window/closing_session.h"
#include "window/start_tabs.h"
#include "window/window_parts.h"
#include "window/window_tab_place.h"

namespace {

constexpr int kSleepSweepFirstMs = 60000;
constexpr int kVeilOnDelayMs = 160;
constexpr std::size_t kFavoriteIconRows = 60;

}  // namespace

MainWindow* MainWindow::Open(Profile& profile) { return Open(profile, WindowOptions()); }

MainWindow* MainWindow::Open(Profile& profile, const WindowOptions& options) {
  // A browser window's first page starts loading before the window is built:
  // its web process starts up meanwhile, and the window shows once complete.
  std::optional<StartTabs::Plan> plan;
  std::unique_ptr<BrowserTab> first;
  // Private and web-app windows are left out because their plan needs a private store or the web
  // app's address, which OpenFirstTabs supplies once the window exists.
  if (options.app.empty() && !options.is_private) {
    Settings::Load();
    plan = StartTabs::Decide(options, std::nullopt, nullptr);
    // The first tab that loads (a long restored session's others wait asleep).
    const auto loads = std::find_if(plan->tabs.begin(), plan->tabs.end(),
                                    [](const StartTabs::Tab& tab) { return !tab.asleep; });
    // An empty address stands for the new-tab page, which is not loaded ahead.
    if (loads != plan->tabs.end() && !loads->url.empty()) first = LoadAhead(profile, loads->url);
  }
  auto* window = new MainWindow(profile, options);
  // Both must be in place before Event_Opening: OpenFirstTabs takes the plan there, and without it
  // would decide the tabs a second time.
  window->start_plan_ = std::move(plan);
  window->first_ahead_ = std::move(first);
  window->Event_Opening();
  window->Present();
  return window;
}

MainWindow::MainWindow(Profile& profile, const WindowOptions& options)
    : MainWindowDesign(static_cast<platform::Window&>(*this)),
      profile_(profile),
      parts_(std::make_unique<WindowParts>(*this, static_cast<MainWindowDesign&>(*this))),
      opening_(options) {
  place_ = std::make_unique<Place>(*this);
  // Selecting a tab does not change the set of addresses, so it alone asks for no session save. A
  // removed tab must also be forgotten by whatever still refers to it.
  tabs_.Observe([this](const WindowTabs<BrowserTab>::Change& change) {
    if (change.kind == WindowTabs<BrowserTab>::Change::Removed) TabLeft(*change.tab);
    if (change.kind != WindowTabs<BrowserTab>::Change::Selected) SessionTabs::SaveSessionSoon(*this);
  });
  BindEvents();
  // From here other windows can reach this one through MainWindows, so the tab observer and the
  // event handlers are set up first.
  MainWindows::Join(this);
  platform::timeline::NoteOnce("start: window's controls made");
}

MainWindow::~MainWindow() {
  // Leaving comes first so that the count below no longer includes this window.
  MainWindows::Leave(this);
  DropReadyPages();
  // parts_ is declared after tabs_ and would be destroyed before it; ending the tabs here keeps
  // the parts alive until the tabs are gone.
  tabs_.DestroyAll();
  // With no window left, no web process waits for a tab.
  if (MainWindows::Count() == 0) platform::WebView::KeepSpareProcess(false);
}

void MainWindow::BindEvents() {
  GlassHost.OnPaint = [this](platform::Graphics& g) { GlassHost_Paint(g); };
  // While shown, these two take every press so that nothing beneath reacts.
  TourLayer.OnMouseDown = [](const platform::MouseEvent&) { return true; };
  TourLayer.OnPaint = [this](platform::Graphics& g) { tour_.PaintRing(g); };
  StatusBox.OnPaint = [this](platform::Graphics& g) { status_.Paint(g); };
  NoticeBox.OnPaint = [this](platform::Graphics& g) { notice_.Paint(g); };
  NoticeBox.ShowOverAlone(true);
  PrivateVeil.OnPaint = [this](platform::Graphics& g) { PrivateVeil_Paint(g); };
  PrivateVeil.OnMouseDown = [this](const platform::MouseEvent& e) { return PrivateVeil_MouseDown(e); };
  parts_->Bind();
}

void MainWindow::Event_Opening() {
  Loc::Window(*this);
  // An index out of range makes CurrentTab null until the first tab opens.
  tabs_.SetCurrent(-1);
  sleep_timer_.Start(kSleepSweepFirstMs, [this] { SleepSweep(); });
  Settings::Load();

  int webapp_index = -1;
  if (!opening_.app.empty()) {
    webapp_index = WebApps::IndexOfId(opening_.app);
    // An id that is not found leaves AppModeID empty, so the window takes the ordinary frame below
    // and OpenFirstTabs passes no web-app address.
    if (webapp_index >= 0) {
      AppModeID = WebApps::IdAt(webapp_index);
      AppModeName = WebApps::NameAt(webapp_index);
      SetTitle(AppModeName);
      Resize(1100, 760);
      RestoreAppFrame();
    }
  }
  if (AppModeID.empty()) RestoreFrame();
  ApplyTitleBarStyle();
  LayoutTabs();
  ApplyTheme();
  // The first pages' loads start before the menu bar is built and the favorites' icons are
  // asked for: their web process starts up meanwhile. The window shows once all is there.
  OpenFirstTabs(webapp_index);
  menus_.Build();
  AskFavoriteIcons();
  LayoutTabs();
  platform::timeline::NoteOnce("start: window built");
}

void MainWindow::AskFavoriteIcons() {
  // While the favorites are still being read the flag stays unset, so a later call can ask; after
  // one real pass further calls do nothing.
  if (favorite_icons_asked_ || profile_.Favorites().Loading()) return;
  favorite_icons_asked_ = true;
  const std::vector<std::string>& favorites = profile_.Favorites().URLs();
  // 12 favorites give 12 requests at most, 500 give 60; empty addresses use up a row without a
  // request.
  const std::size_t icons = std::min<std::size_t>(kFavoriteIconRows, favorites.size());
  for (std::size_t i = 0; i < icons; ++i)
    if (!favorites[i].empty()) Favicons::RequestForURL(favorites[i]);
}

void MainWindow::OpenFirstTabs(int webapp_index) {
  std::optional<std::string> webapp_url;
  if (!AppModeID.empty()) webapp_url = WebApps::URLAt(webapp_index);
  // The exchange empties the member, so a plan made by Open serves once. Other windows decide
  // here, with the web app's address and a way to create the private store.
  StartTabs::Plan plan = start_plan_ ? std::move(*std::exchange(start_plan_, std::nullopt))
                                     : StartTabs::Decide(opening_, webapp_url, [this] {
                                         // The store is kept in the window before the loop below
                                         // makes any tab; the result tells Decide whether it could
                                         // be had.
                                         PrivateStore = platform::WebContext::NewEphemeral();
                                         return PrivateStore.has_value();
                                       });
  // IsPrivate is still false here, so the window that closes itself after the alert does so
  // without the closing veil.
  if (plan.private_unavailable) {
    PrivateUnavailable();
    return;
  }
  if (plan.is_private) {
    IsPrivate = true;
    SetTitle(Loc::T("Navigation privée"));
  }
  for (const StartTabs::Tab& start : plan.tabs) {
    TabState* tab = nullptr;
    if (start.asleep) {
      tab = TabList::AddAsleep(*this, start.url);
    } else {
      NewTab(start.url);
      // NewTab returns nothing, so the tab it made is looked up as the current one; the null test
      // covers a window left without any.
      if (BrowserTab* current = CurrentTab()) tab = &current->State();
      if (start.handed && CurrentTab()) CurrentTab()->HandedOver(start.url);
    }
    if (tab && start.pinned) {
      tab->Pin(start.url);
    }
  }
  if (plan.is_private) veil_timer_.Start(kVeilOnDelayMs, [this] { PrivateVeilOn(); });
  // The next window of a restart opens once this one is in place.
  if (plan.more_windows) platform::CallLater(0, [&profile = profile_] { MainWindow::Open(profile); });
}

void MainWindow::Event_Activated() {
  if (WindowClosed) return;
  MainWindows::Activated(this);
  NotifyPageActive(true);
  // Coming back within the three minutes set by Event_Deactivated keeps the pages made ahead.
  unfocused_release_timer_.Cancel();
  parts_->ReadyStart().Resume();
  parts_->Overview().Resume();
  pages_.ResumeReady();
  parts_->Prefs().Resume();
  menus_.Share();
}

void MainWindow::Event_Deactivated() {
  if (WindowClosed) return;
  NotifyPageActive(false);
  // Put off by a short timer because ShareSoon then looks at which window came to the front, and
  // shares only with a secondary one.
  menus_.ShareSoon();
  // Another of the program's windows in front keeps the spare process for its own new tabs.
  if (KeepsPagesReady())
    unfocused_release_timer_.Start(kReleaseUnfocusedMs, [this] { ReleaseReadyPages(!platform::AnyWindowActive()); });
}

bool MainWindow::Event_CloseRequest(bool app_quitting) {
  // The first request only starts the veil and is refused; PrivateClosing lets the next one
  // through. A quitting application skips the veil and is not held up.
  if (IsPrivate && !app_quitting && !PrivateClosing) {
    PrivateClosing = true;
    veil_.Start("off");
    return false;
  }
  if (tour_.Card()) tour_.TourStop();
  // Set before HandOver: Share and its timer do nothing once MenuClosing is true, so they cannot
  // put this window's bar back after it has been passed on.
  WindowClosed = true;
  for (const auto& tab : tabs_) tab->Navigation().Unwatch();
  DropReadyPages();
  menus_.HandOver();
  return true;
}

void MainWindow::CloseSelfWindow() {
  if (WindowClosed) return;
  // The delay lets the calling code return before the close begins. The guard is tested again
  // because the window may have started closing by other means meanwhile.
  self_close_timer_.Start(1, [this] {
    if (!WindowClosed) RequestClose();
  });
}

void MainWindow::PrivateUnavailable() {
  // A second report must not raise a second alert.
  if (PrivateFailed) return;
  PrivateFailed = true;
  platform::dialogs::Alert(Loc::T("La navigation privée n'est pas disponible.") + "\n\n" +
                               Loc::T("macOS n'a pas accepté d'isoler les données de cette fenêtre. "
                                      "Aucune page n'a été ouverte."),
                           this);
  CloseSelfWindow();
}

void MainWindow::Event_Closed() {
  if (tour_.Card()) tour_.TourStop();
  const platform::Application* app = platform::Application::Current();
  // Decides whether this window's addresses replace the saved session or join those of the windows
  // closed earlier in the same quit.
  const bool quitting = app && app->IsQuitting();
  Settings::History().Flush();
  SaveFrame();
  WindowClosed = true;
  // The preferences made ahead wait in it: they go first.
  parts_->Prefs().Drop();
  parts_->Login().StopPolling();
  // Gathered while the tabs still exist; the pinned flag goes along because Contribution leaves
  // pinned tabs out.
  std::vector<ClosingSession::TabAddress> tabs;
  for (const auto& tab : tabs_) {
    tabs.push_back({tab->State().PageURL(), tab->State().Pinned()});
    DropBookmarksFiles(tab.get());
  }
  // Private and web-app windows do not touch the saved session, nor the list gathered during a
  // quit.
  if (!IsPrivate && AppModeID.empty())
    ClosingSession::BrowserWindowClosed(ClosingSession::Contribution(tabs), quitting);
  PrivateStore.reset();
  MainWindows::Leave(this);
  if (IsPrivate) EndPrivateSessionIfLast();
  // Handlers of this window may still be on the stack: go on a later turn.
  platform::CallLater(0, [this] { delete this; });
}

// The last private window gone, the private session leaves nothing behind: its
// pages go, and its finished downloads leave the list.
void MainWindow::EndPrivateSessionIfLast() {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* other = MainWindows::At(i); other && other != this && other->PrivateWindow()) return;
  // Reached only when the loop found no other private window; one still open keeps these pages and
  // list entries.
  PageFile::RemovePrivatePages();
  DownloadManager::ForgetPrivate();
}

BrowserTab* MainWindow::CurrentTab() {
  return tabs_.Current();
}

int MainWindow::PinnedCount() const {
  int count = 0;
  for (const auto& tab : tabs_) count += tab->State().Pinned() ? 1 : 0;
  return count;
}

bool MainWindow::HasTab(const BrowserTab* tab) const {
  return tabs_.Has(tab);
}

void MainWindow::NewTab(const std::string& url) {
  platform::timeline::Note(url.empty() ? "new tab: command" : "page: new tab");
  TabList::NewTab(*this, url);
  platform::timeline::Note(url.empty() ? "new tab: view shown" : "page: tab shown");
  // Only the new-tab command is timed to its first drawing, and only when the tab has a view to
  // report it.
  if (BrowserTab* tab = url.empty() ? CurrentTab() : nullptr; tab && tab->HasView())
    tab->Web().NoteNextDraw("new tab: view drawn");
}

void MainWindow::NewTabAsleep(const std::string& url) { TabList::AddAsleep(*this, url); }

void MainWindow::SelectTab(int index) { TabList::SelectTab(*this, index); }

void MainWindow::ReceiveTab(const std::string& url) {
  // A closing window takes no tab, since the page would be lost with it.
  if (IsClosing()) return;
  NewTab(url);
  // A web-app window may pass the address on to the browser instead of opening it, so its current
  // tab is not marked as handed over.
  if (BrowserTab* tab = CurrentTab(); tab && AppModeID.empty()) tab->HandedOver(url);
  Present();
}

void MainWindow::AddHistory(const std::string& title, const std::string& url) {
  VisitHistory::Record(title, url, IsPrivate);
}

void MainWindow::RecoverAfterWake() {
  if (IsClosing()) return;
  for (const auto& tab : tabs_) tab->Recover();
}

void MainWindow::RefreshDevSettings() {
  if (IsClosing()) return;
  for (const auto& t : tabs_)
    if (t->HasView()) WebInspector::EnableFor(t.get());  // a view made later is set up then
  menus_.Refresh();
}
