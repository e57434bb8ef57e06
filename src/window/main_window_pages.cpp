// The window's share of its own pages: the start pages it puts into tabs,
// the activity hook of its new-tab pages, and the page commands its tabs
// hand over, queued and run one per turn of the loop.
#include <ctime>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_tabs.h"
#include "core/text.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "favorites/bookmark_file.h"
#include "profile/profile.h"
#include "newtab/new_tab_background.h"
#include "newtab/new_tab_page.h"
#include "notes/page_notes.h"
#include "notes_ui/history_page.h"
#include "notes_ui/notes_page.h"
#include "favorites_ui/bookmark_page.h"
#include "favorites_ui/favorite_commands.h"
#include "pages/ready_page.h"
#include "prefs/prefs_ahead.h"
#include "pages/tab_commands.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "privacy/private_mode.h"
#include "tab/browser_tab.h"
#include "tab/typed_address.h"
#include "tabs/tab_layout.h"
#include "tabs/tab_overview.h"
#include "window/main_window.h"
#include "window/parked_page_host.h"
#include "window/window_parts.h"

class TabCommandHost final : public TabCommands::Host {
 public:
  TabCommandHost(MainWindow& w, BrowserTab* tab)
      : w_(&w), profile_(w.UserProfile()), window_id_(MainWindows::IdOf(&w)), tab_id_(tab ? tab->State().Id : 0) {}

  FavoritesStore& Favorites() override { return profile_.Favorites(); }
  PageNotes::Store& Notes() override { return profile_.Notes(); }

  void CopyText(const std::string& text) override { platform::clipboard::SetText(text); }
  void OpenFolderInTabs(int row) override { w_->parts_->Favorites().OpenFolderInTabs(row); }
  void DeleteFavoriteEntry(int row) override { w_->parts_->Favorites().DeleteFavoriteEntry(row); }
  void MoveFavorite(int from, int to, const std::string& mode) override {
    profile_.Favorites().Move(from, to, mode);
    profile_.Favorites().Save();
  }
  void SetBookmarkStartRename(BrowserTab* tab, int row) override {
    const std::string page = tab && w_->HasTab(tab) ? BookmarkFile::NameOf(tab->State().PageURL()) : "";
    w_->Pages().AskRename(page, row);
  }
  void OpenBookmarksManager() override { w_->OpenBookmarksManager(); }
  void SendBookmarkRows(BrowserTab* tab, int from, const std::string& version) override {
    if (!tab || !w_->HasTab(tab) || !tab->HasView() || !BookmarkFile::IsPageURL(tab->State().PageURL())) return;
    const std::string script = BookmarkPage::RowsScript(profile_.Favorites(), from, version);
    if (!script.empty()) tab->RunScript(script);
  }
  platform::Window* DialogParent() override { return w_; }
  void ShowHistoryPage(BrowserTab* tab) override { w_->ShowHistoryPage(tab); }
  void ShowNotesPage(BrowserTab* tab) override { w_->ShowNotesPage(tab); }
  void ClearNoteMarks() override {
    for (const auto& tab : w_->Tabs()) {
      const std::string& url = tab->State().PageURL();
      if (tab->HasView() &&
          (Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://")))
        tab->RunScriptIn(PageNotes::kScriptWorld, PageNotes::ClearScript());
    }
  }
  void SetScrollNote(const std::string& id) override {
    if (BrowserTab* tab = w_->CurrentTab()) tab->ScrollToNoteOnComplete(id);
  }
  void ChooseNewTabImage(const std::string& config) override {
    const std::optional<std::string> path = platform::dialogs::ChooseFileToOpen(w_);
    BrowserTab* tab = nullptr;
    if (!path || !FindAgain(tab)) return;
    NewTabBackground::Store(*path, [window_id = window_id_, tab_id = tab_id_, config](bool stored) {
      // Decoded meanwhile: the window and the tab that asked are looked up again.
      MainWindow* w = MainWindow::OpenById(window_id);
      if (!stored) {
        platform::dialogs::Alert(Loc::T(NewTabBackground::kRefusal), w);
        return;
      }
      Settings::Tabs().NewTabConfig = config;
      Settings::Save();
      // The tab that asked shows the picture, when it is still there.
      if (BrowserTab* asked = w && tab_id ? w->TabById(tab_id) : nullptr) w->ShowNewTabPage(asked);
    });
  }
  void StartTour() override { w_->tour_.Start(); }
  bool FindAgain(BrowserTab*& tab) override {
    w_ = MainWindow::OpenById(window_id_);
    tab = w_ && tab_id_ ? w_->TabById(tab_id_) : nullptr;
    return w_ != nullptr;
  }

 private:
  MainWindow* w_;  // null once FindAgain found the window gone; then nothing is called
  Profile& profile_;
  int window_id_;
  std::uint64_t tab_id_;
};

// ---- start pages ----

std::string MainWindow::WriteTranslatedPage(const std::string& name, const std::string& html) const {
  return PageFile::Write(name, html, IsPrivate);
}

NewTabPage::Inputs MainWindow::NewTabInputs() {
  NewTabPage::Inputs inputs;
  inputs.weather = Settings::Tabs().ShowWeather;
  inputs.engine_name = Settings::Browsing().EngineName;
  inputs.engine_url = TypedAddress::EngineURL();
  inputs.config = Settings::Tabs().NewTabConfig;
  inputs.background = NewTabBackground::PageAddress();
  // A private window never shows this page: the downloads of private windows are none of its.
  for (const std::shared_ptr<DownloadItem>& item : DownloadManager::Listed(false))
    if (item) inputs.downloads.push_back({item->FileName, item->FinalName, DownloadManager::DetailText(*item)});
  return inputs;
}

std::string MainWindow::WriteNewTabPage() {
  const std::string url = NewTabPage::Write(profile_.Favorites(), NewTabInputs());
  pages_.WroteNewTab(OwnPage::FileURL(NewTabPage::kFileName));
  return url;
}

void MainWindow::ShowNewTabPage(BrowserTab* tab) {
  if (!tab) return;
  if (IsPrivate) return ShowPrivatePage(tab);
  const std::string url = WriteNewTabPage();
  if (url.empty()) return;  // never an older copy of the page
  tab->State().Retitle(Loc::T("Nouvel onglet"));
  tab->LoadURL(url);
}

namespace {

// What a page made ahead out of sight reads at its start: it waits paused until shown.
constexpr const char* kOutOfSightScript = "window.dorvOutOfSight=1;";

}  // namespace

bool MainWindow::KeepsPagesReady() const { return !IsClosing() && !IsPrivate && AppModeID.empty(); }

// From the request on, not only once the document has begun: until then the web process may still
// be starting on a busy machine, and a page made ahead would take its place.
bool MainWindow::ShownPageLoading() {
  BrowserTab* tab = CurrentTab();
  return tab && (tab->State().IsLoading() || (tab->HasView() && (tab->Web().IsLoading() || !tab->Web().FinishedALoad())));
}

bool MainWindow::ShownPageDrawn() {
  BrowserTab* tab = CurrentTab();
  return !tab || !tab->HasView() || tab->Web().PageShownOnce();
}

namespace {

// Whether a page made ahead is in place, its page loaded.
bool MadeAndLoaded(BrowserTab* tab) {
  return tab && tab->HasView() && !tab->State().IsLoading() && !tab->Web().IsLoading() && tab->Web().FinishedALoad();
}

}  // namespace

std::unique_ptr<BrowserTab> MainWindow::MakeParkedTab(const platform::WebView* related) {
  // Belongs to no window until taken: its events tell nobody meanwhile.
  auto tab = std::make_unique<BrowserTab>(nullptr, profile_.Notes(), platform::WebViewOptions{.related = related}, false);
  tab->BeginAtZoom(Settings::Browsing().DefaultZoom);
  SetUpView(*tab);
  // At the size a new tab's takes, hidden: a page drawn once keeps its drawing when hidden, and an
  // undrawn one holds none of the engine's; it draws once shown.
  platform::WebView& web = tab->Web();
  platform::Rect frame = web.Frame();
  frame.x = TabLayout::kParkedX;
  web.SetFrame(frame);
  web.AddUserScript(kOutOfSightScript, false);
  web.SetVisible(false);
  return tab;
}

void MainWindow::UnparkTab(BrowserTab& tab) {
  platform::WebView& web = tab.Web();
  web.SetVisible(true);
  web.RemoveUserScript(kOutOfSightScript);
  web.RunScript("window.dorvActive&&dorvActive(1);");
}

// ---- the history, bookmarks and notes pages made ahead ----

namespace {

// The local date as a number: the history page names its days from today when it is drawn.
std::uint64_t LocalDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint64_t>(local.tm_year) * 372 + local.tm_mon * 31 + local.tm_mday;
}

}  // namespace

bool ParkedPageHost::KeepsPageReady() { return w_.KeepsPagesReady(); }

void ParkedPageHost::LoadParked(BrowserTab& tab, const std::string& url) { tab.LoadURL(url); }

void ParkedPageHost::Unpark(BrowserTab& tab) { w_.UnparkTab(tab); }

class WindowReadyPageHost final : public ParkedPageHost {
 public:
  WindowReadyPageHost(MainWindow& w, WindowPages::Ahead page) : ParkedPageHost(w), page_(page) {}
  std::unique_ptr<BrowserTab> MakeParkedTab() override { return w_.MakeParkedTab(Relative()); }
  // Shown from its key, it must show at once: undrawn meanwhile (a drawn one would hold the engine's
  // drawing of a whole page all along), a hidden view has no frame to show for a moment.
  bool ShownFromPicture() override { return true; }
  std::string WritePage(const std::string& ready) override {
    switch (page_) {
      case WindowPages::Ahead::History:
        return HistoryPage::WritePage();
      case WindowPages::Ahead::Bookmarks:
        return w_.WriteBookmarksPageFor(ready);
      case WindowPages::Ahead::Notes:
        return NotesPage::WritePage(w_.profile_.Notes());
    }
    return "";
  }
  std::uint64_t PageVersion(const std::string& url) override {
    const std::size_t slash = url.rfind('/');
    const std::uint64_t version = PageFile::Version(slash == std::string::npos ? url : url.substr(slash + 1));
    // Drawn before midnight, its "today" is yesterday after it.
    return page_ == WindowPages::Ahead::History && version ? version << 20 | LocalDay() : version;
  }
  std::string PageTitle() override {
    switch (page_) {
      case WindowPages::Ahead::History:
        return Loc::T("Historique");
      case WindowPages::Ahead::Bookmarks:
        return Loc::T("Signets");
      case WindowPages::Ahead::Notes:
        return Loc::T("Notes");
    }
    return "";
  }
  void Dropped(const std::string& url) override {
    if (page_ == WindowPages::Ahead::Bookmarks) BookmarkFile::Remove(BookmarkFile::NameOf(url));
  }
  // One after the other, the start page first: a window's first own page opens from one made ahead,
  // and the pages made ahead never compete with each other nor with what the window shows.
  bool ShownPageLoading() override {
    if (w_.ShownPageLoading() || !MadeAndLoaded(w_.parts_->ReadyStart().Ready())) return true;
    for (WindowPages::Ahead other : WindowPages::kAhead) {
      if (other == page_) break;
      const ReadyPage* ready = w_.pages_.Ready(other);
      if (ready && !MadeAndLoaded(ready->Ready())) return true;
    }
    return false;
  }
  // The start page made ahead waited for calm already: the pages after it, each once the one before
  // it has loaded, wait for a short calm only, so that a program that never rests still has them
  // all within seconds of its start page, not several seconds more for each.
  int CalmAtMostMs() override { return kChainCalmAtMostMs; }

 private:
  static constexpr int kChainCalmAtMostMs = 1000;
  // In the web process of a page made ahead already, the start page's first: pages kept ready add no process.
  const platform::WebView* Relative() {
    if (BrowserTab* start = w_.parts_->ReadyStart().Ready(); start && start->HasView()) return &start->Web();
    for (WindowPages::Ahead other : WindowPages::kAhead)
      if (const ReadyPage* ready = w_.pages_.Ready(other); ready && ready->Ready() && ready->Ready()->HasView())
        return &ready->Ready()->Web();
    return nullptr;
  }

  WindowPages::Ahead page_;
};

ReadyPage& MainWindow::ReadyOwn(WindowPages::Ahead page) {
  if (ReadyPage* ready = pages_.Ready(page)) return *ready;
  return pages_.KeepReady(page, std::make_unique<WindowReadyPageHost>(*this, page));
}

bool MainWindow::OpenReadyPage(WindowPages::Ahead page, const std::string& title) {
  ReadyPage& ready = ReadyOwn(page);
  std::unique_ptr<BrowserTab> tab = ready.Take();
  if (!tab) return false;
  const BrowserTab* made = tab.get();
  const std::string url = ready.URL();
  pages_.Hand(std::move(tab));
  OpenOwnPageTab(url, title);
  // Not taken into the list (a closing window): it goes, and nothing takes it for a later tab.
  if (pages_.TakeHanded()) {
    pages_.TakenIs(made);
    return false;
  }
  return true;
}

void MainWindow::RefreshReadyPages() {
  parts_->ReadyStart().RefreshLater();
  for (WindowPages::Ahead page : WindowPages::kAhead)
    if (ReadyPage* ready = pages_.Ready(page)) ready->RefreshLater();
}

void MainWindow::RefreshReadyPagesEverywhere() { RefreshReadyPagesOf(profile_); }

void MainWindow::RefreshReadyPagesOf(const Profile& profile) {
  // Each window's refresh waits for a second without changes: a burst of them costs each one load.
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (auto* w = dynamic_cast<MainWindow*>(MainWindows::At(i)); w && &w->profile_ == &profile)
      w->RefreshReadyPages();
}

void MainWindow::DropReadyPages() {
  parts_->ReadyStart().Drop();
  parts_->Prefs().Drop();
  pages_.DropReady();
}

void MainWindow::ReleaseReadyPages(bool spare) {
  parts_->ReadyStart().Release();
  parts_->Prefs().Release();
  parts_->Overview().Release();
  pages_.ReleaseReady();
  if (spare) platform::WebView::KeepSpareProcess(false);
}

void MainWindow::ShowPrivatePage(BrowserTab* tab) {
  if (!tab) return;
  const std::string url = PageFile::Write("rezuvid_prive.html", PrivateMode::NewTabPageHTML(TypedAddress::EngineURL()));
  if (url.empty()) return;
  tab->State().Retitle(Loc::T("Navigation privée"));
  tab->LoadURL(url);
}

void MainWindow::NotifyPageActive(bool active) {
  if (WindowClosed) return;
  for (int i = 0; i < tabs_.Count(); ++i) {
    BrowserTab* tab = tabs_.At(i);
    if (!tab->HasView() || !OwnPage::IsOwn(tab->State().PageURL()) || !Text::ContainsNoCase(tab->State().PageURL(), "rezuvid_newtab"))
      continue;
    const bool shown = active && i == tabs_.CurrentIndex();
    tab->RunScript(std::string("window.dorvActive&&dorvActive(") + (shown ? "1" : "0") + ");");
  }
}

// ---- page commands ----

void MainWindow::QueuePageCommand(BrowserTab* tab, const std::string& url) {
  if (WindowClosed) return;
  const std::optional<PageCommand::Command> command = PageCommand::Decode(url);
  if (!command) return;
  // Dropped without a word: a page may send only what it was made to send.
  const bool allowed = tab ? TabCommands::Allowed(TabCommands::KindOf(tab->State().PageURL()), command->name)
                           : TabCommands::AllowedWithoutPage(command->name);
  if (allowed) page_commands_.Push(url, tab);
}

void MainWindow::RunPageCommand(const CommandQueue::Entry& entry) {
  if (WindowClosed) return;
  const std::optional<PageCommand::Command> command = PageCommand::Decode(entry.url);
  if (!command) return;
  // A page's command may change what the others show (a note or a visit deleted); they follow later.
  // Rows asked for change nothing.
  if (!command->Is("rows")) RefreshReadyPagesEverywhere();
  PendingFavTab = TabOf(entry.origin);
  TabCommandHost host(*this, PendingFavTab);
  // The last thing done here: a command that waits on a modal question may outlive the window.
  TabCommands::Run(*command, PendingFavTab, host, *this);
}
