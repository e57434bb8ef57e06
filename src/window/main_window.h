#pragma once
// The browser window: browser, private and web-app windows. It is built from
// the fixed design of its controls, owns its tabs, receives their reports and
// keeps its chrome in line with the current tab.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/fullscreen_notice.h"
#include "cards/status_bubble.h"
#include "cards/tour_guide.h"
#include "commands/command_rules.h"
#include "commands/command_tag.h"
#include "core/main_windows.h"
#include "core/window_basics.h"
#include "newtab/new_tab_page.h"
#include "pages/command_queue.h"
#include "platform/loop.h"
#include "platform/menu.h"
#include "platform/popup_menu.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "profile/profile.h"
#include "tabs/tab_host.h"
#include "tabs/window_tabs.h"
#include "window/browser_menu_bar.h"
#include "window/main_window_design.h"
#include "window/private_veil.h"
#include "window/start_tabs.h"
#include "window/window_frame.h"
#include "window/window_navigation.h"
#include "window/window_options.h"
#include "window/window_pages.h"

class BrowserTab;
class WindowCommandHost;
class WindowParts;
class ReadyPage;
namespace Vault {
enum class Opened;
}  // namespace Vault

class MainWindow : public platform::Window,
                   private MainWindowDesign,
                   public MainWindowHooks,
                   private TabHost,
                   private TourGuideHost,
                   private StatusBubbleHost,
                   private FullscreenNoticeHost,
                   private WindowNavigation::Host,
                   private BrowserMenuBar::Host,
                   public WindowBasics {
 public:
  // Makes a main window, runs its opening and shows it. The window owns
  // itself: it is destroyed on a later turn of the loop after it closes.
  // The window serves the user's data of profile, which outlives it.
  static MainWindow* Open(Profile& profile, const WindowOptions& options);
  static MainWindow* Open(Profile& profile);  // a browser window with its usual first tabs

  ~MainWindow() override;

  // The window draws its own title bar.
  bool OwnTitleBar() const { return TitleBarApplied; }

  // The user's data this window shows and changes.
  Profile& UserProfile() const { return profile_; }

 private:
  Profile& profile_;
  // ---- the window's own state (everything starts as 0, false, empty or null unless given) ----
  // ---- kind and life ----
  bool IsPrivate = false;
  bool PrivateFailed = false;   // the "private browsing unavailable" alert was shown
  bool PrivateClosing = false;  // the closing veil started: the next close request goes through
  std::string AppModeID;        // the web app shown; empty in browser and private windows
  std::string AppModeName;      // its name, also the window title
  bool WindowClosed = false;    // the closing guard: once set, guarded work does nothing

  // ---- page commands ----
  BrowserTab* PendingFavTab = nullptr;  // the tab of the command that runs or ran last

  // ---- downloads ----
  std::vector<std::int64_t> DlBurst;  // monotonic micros of recent downloads

  // ---- developer tools ----
  std::string ResponsiveKey = "off";
  int ResponsiveW = 0;
  int ResponsiveH = 0;

  // ---- appearance ----
  bool TitleBarApplied = false;

 public:
  // ---- tabs ----
  // The tabs in strip order, the current one and the closed ones (the strip's
  // own state is in tabs/tab_strip).
  WindowTabs<BrowserTab>& Tabs() override { return tabs_; }
  const WindowTabs<BrowserTab>& Tabs() const { return tabs_; }

  // The current tab, null when the current index is out of range.
  BrowserTab* CurrentTab();
  int PinnedCount() const;
  // Whether the tab is still one of this window's tabs.
  bool HasTab(const BrowserTab* tab) const override;
  // The window's tab with that id (TabState::Id), or null once it has gone.
  BrowserTab* TabById(std::uint64_t id) const override;
  // Opens url unchanged in a new current tab, or the new-tab page for an
  // empty url. A web-app window that has a tab hands url to the browser.
  void NewTab(const std::string& url) override;
  // A last tab on url that loads only once selected; the current tab stays.
  void NewTabAsleep(const std::string& url);
  void SelectTab(int index) override;

  // ---- tab list ----
  // The rules live in tabs/ (tab_list, tab_reports, session_tabs, tab_groups,
  // tab_list_js); the window is their TabHost. NewTab, SelectTab, the tab
  // reports, LayoutTabs, RefreshUI, AddHistory, CloseSelfWindow and
  // NotifyPageActive serve them too.
  // SelectTab from another window (overview, tab search), bringing this one forward.
  void ActivateTab(int index) override;
  // CloseTab for other windows; nothing once this one closes.
  void CloseTabAt(int index) override;
  // Closes a tab, keeping a real page's address among the closed tabs; the window
  // closes itself 1 ms after its last tab.
  void CloseTab(int index) override;
  // The same for a tab whose page lives on in another window: nothing is kept.
  void CloseTabQuiet(int index);
  void AddSessionTo(std::vector<std::string>& list) override;
  void TogglePin(int index);
  std::string TabListJS(int window_number) override;
  // The downloads tool's tooltip follows the running downloads.
  void RefreshDownloadIcon() override;
  // The downloads popover at the downloads tool, unless it closed under 400 ms ago.
  void ShowDownloadsFlyout() override;
  // Opens the one preferences window (with the current page's address) or brings it forward.
  void ShowPreferences();
  // The new-tab page or a private window's start page (not the program's other pages).
  static bool IsStartPage(const std::string& url);
  // TabHost
  bool ResponsiveView() const override { return ResponsiveW > 0; }
  void ShowTabView(int index, bool visible) override;
  void RepaintStrip() override;
  void WakeTab(TabState& tab) override;

  // ---- thumbnails, overview and tab search ----
  // (Overview, RequestThumb and LoadSettled serve the tab list above;
  // the overview itself is tabs/tab_overview, in the window's parts.)
  // The overview's data: this window's tabs in strip order with their thumbnails.
  std::string TabOverviewJS();
  // The view of the start page made ahead, once loaded, whose process the overview shares.
  const platform::WebView* OverviewShare();
  // A private window's own data store; none for an ordinary window.
  const std::optional<platform::WebContext>& PrivateData() const { return PrivateStore; }
  // The "tabsearch" command: the tab search card over this window, or the
  // open one closes.
  void OpenTabSearch();
  // The pages every window of the profile made ahead follow a change made outside any window (a sync).
  static void RefreshReadyPagesOf(const Profile& profile);

 private:
  // The open, not closing, main window of that number (MainWindows::IdOf), or null.
  static MainWindow* OpenById(int id);
  // The page has put one of its elements in full screen or taken it out.
  void PageFullscreenChanged(BrowserTab* tab);
  // A restored tab's view, made on first need: placed hidden, set up as MakeTab does.
  void ViewMade(BrowserTab* tab);
  // The tab is the window's from now on: it asks the window, which follows its signals.
  void Adopt(BrowserTab& tab);
  void Follow(BrowserTab& tab);
  // What the window's tabs ask of it.
  class Place;
  friend class Place;
  std::unique_ptr<Place> place_;
  // After a page load: the session of every window, at most every 20 s per window.
  void SaveSessionPeriodic();
  // Rewrites the pinned list from every non-private main window.
  void SyncPinned();
  void AddPinnedTo(std::vector<std::string>& list) override;
  // After the preferences closed: a start page shown in the current tab is written anew; the chrome.
  void ApplyPrefs() override;
  TabState* MakeTab(const std::string& url, bool asleep) override;
  void RemoveTab(int index) override;
  void FirstLoad(TabState& tab, const std::string& url) override;
  AddressTyping& Address() override;
  void BringForward() override { Present(); }
  OverviewControl& Overview() override;
  StripControl& Strip() override;
  void RequestThumb(TabState& tab) override;
  void LoadSettled() override;
  SplitPanes& Split() override;
  void HandToBrowser(const std::string& url) override;
  void StopReadingFor(TabState& tab) override;
  LoadFollower& Loads() override;

  // Places a tab's new view over the content and sets up its page scripts.
  void SetUpView(BrowserTab& tab);
  void PlaceView(BrowserTab& tab);
  // A tab of no window yet, set up as MakeTab does and loading url.
  static std::unique_ptr<BrowserTab> LoadAhead(Profile& profile, const std::string& url);

 public:
  // ---- from typed text to a load ----
  // Opens a text in this window: an e-mail address or another program's
  // address goes to the desktop, anything else is normalised and loaded in
  // the current tab 10 ms later.
  void NavigateTo(const std::string& text) override;
  // The typed address waiting to load.
  WindowNavigation& Navigation() { return nav_; }
  // The home address, else the new-tab page, in the current tab.
  void GoHome();

  // ---- operations the tabs call ----
  // Shows the text for a moment in the status bubble at the bottom left.
  void ShowStatus(const std::string& text);
  void EndStatus(const std::string& text);
  const StatusBubble& Status() const { return status_; }
  const FullscreenNotice& Notice() const { return notice_; }
  // Writes the new-tab page (one file for every ordinary window); its
  // address, kept as the window's new-tab page, "" when it could not be written.
  std::string WriteNewTabPage();
  // What the new-tab page shows of the browser now.
  NewTabPage::Inputs NewTabInputs();
  // Whether the window keeps pages made ahead: an open ordinary window.
  bool KeepsPagesReady() const;
  // Whether the page the window shows is on its way, from its request on: pages made ahead wait for it.
  bool ShownPageLoading();
  // Whether it has had its first pixels on the screen.
  bool ShownPageDrawn();
  // A tab set up as this window's, in no list and belonging to no window, its
  // view in the window but parked out of sight, where its page renders paused;
  // in related's web process when given.
  std::unique_ptr<BrowserTab> MakeParkedTab(const platform::WebView* related);
  // Its page runs as a shown one from now on; the layout gives its view a place.
  void UnparkTab(BrowserTab& tab);
  // The site as the window names it: the web app's name in a web app's window.
  std::string SiteName(const std::string& host) const { return AppModeID.empty() ? host : AppModeName; }
  // A page command the tab does not handle itself, only from the own page
  // made to send it (or handed over by another window without a tab), queued
  // to run 1 ms later. The highlights' commands never come this way.
  void QueuePageCommand(BrowserTab* tab, const std::string& url);

  // ---- the program's own pages (files "rezuvid_..." in the temporary folder) ----
  // What the window keeps of the pages it wrote.
  WindowPages& Pages() { return pages_; }
  const WindowPages& Pages() const { return pages_; }

  // ---- tab strip ----
  // The strip lives in tabs/tab_strip, in the window's parts; RevealTab,
  // UpdateSpinner and RepaintStrip serve the tab list above.

  // A tab dragged off the strip and released at (x, y) in the strip's
  // coordinates: to the window of the same privacy whose drop band is under
  // the point, else to a new window of its own (not a window's only tab).
  void MoveTabOut(int index, int x, int y);
  // The tab's context menu at the pointer; the command picked runs through RunTabMenu.
  void ShowTabMenu(int index);
  // The key window: the one with the keyboard focus (a placeholder of later work).
  bool WindowIsKey() const override;

  // ---- split view, tab menu and sleeping tabs ----
  // The split view lives in tabs/split_view, in the window's parts.
  // Carries out a command of the tab menu on the tab at index.
  void RunTabMenu(const std::string& tag, int index);
  // Unloads a background tab's page; unless forced the page may veto it
  // (media playing, text typed), and the tab sleeps only when its answer
  // comes: true when it was put to sleep now.
  bool SleepTab(BrowserTab* tab, bool force);

 private:
  // At most 5 downloads that start by themselves in any 30 s; true counts one.
  bool AllowDownloadBurst();
  // Records a visit in the history (not in a private window).
  void AddHistory(const std::string& title, const std::string& url) override;

  // The start page of the window in the tab: the new-tab page, in a private
  // window the private start page; nothing when its file cannot be written.
  void ShowNewTabPage(BrowserTab* tab);
  void ShowPrivatePage(BrowserTab* tab);
  void ShowBookmarksPage(BrowserTab* tab);
  // Places a browser or private window at its opening: cascaded from an open
  // main window, else at the remembered frame.
  void RestoreFrame();
  // Places a web-app window at the frame of its own file.
  void RestoreAppFrame();
  // Remembers the current frame: in the settings, or a web-app window's file; a private window's nowhere.
  void SaveFrame();
  // A private window closed: when it was the last one, what the private session left goes.
  void EndPrivateSessionIfLast();

  void PutToSleep(BrowserTab& tab);
  // Moves the tab's address into a new window of the same privacy, 40 px lower and to the right.
  void DetachTab(int index);

 public:
  // ---- chrome ----
  // Brings title, tools, tooltips and the address field into line with the current tab.
  void RefreshUI() override;
  void RefreshTab(TabState& tab) override;
  // The content area's size, and the top of the web content in it.
  platform::Size ContentSize() const override { return platform::Window::ContentSize(); }
  int ContentTop() const override;
  // The title the strip and the window show for a tab.
  std::string TabTitle(const BrowserTab* tab) const override;
  // The current tab shows a real web page (not empty, not one of the program's own).
  bool OnPageNow();
  bool IsFavorite(const std::string& url) const;
  // What the star and the menus show of the page: not yet a favorite while
  // the favorites are still being read at start (their arrival shows them
  // anew), so that the first frame never waits for them.
  bool ShownAsFavorite(const std::string& url) const;
  // Flags of the page-dependent tools; a change lays the toolbar or the tab area out again.
  void SetKeyOn(bool on);
  // Back, forward, reload (stop while loading) and home on the current tab.
  void ToolAction(const std::string& id);
  // The control of a tool id, or null.
  platform::Canvas* ToolCanvas(const std::string& id);
  // The note menu of the note tool.
  void ShowNoteMenu();
  // Lays the window out: chrome band, bars and the tabs' views.
  void LayoutTabs() override;

  // ---- theme ----
  // The toolbar's light/dark switch: flips the look, storing "auto" when the
  // new look is the desktop's.
  void ToggleDarkMode();
  // The stored theme choice after the switch, from the look shown and the desktop's.
  static std::string ThemeModeAfterToggle(bool dark_now, bool system_dark);

 private:
  void SetReaderVis(bool shown);

  void SetZeltoVis(bool shown);
  // RefreshUI's work on the current tab's chrome; all: every tool and icon painted again, else
  // only those whose look changed.
  void FollowCurrentTab(bool all);
  int shown_security_ = -1;  // the security state the address capsule's icon was last asked to show
  // Places the tools around the address capsule (hidden again in a web-app window).
  void LayoutToolbar();
  // Repaints the ten configurable tools.
  void RefreshExtraTools();
  // Hides the browser chrome of a web-app window.
  void HideAppChrome();
  // Puts the palette's colours on the two fields (and the window's own
  // background while it has one) and asks the painted chrome to repaint.
  void ApplyTheme();

  // The window's own background colour, switched on by the responsive-design
  // frame; null when the window has none.
  std::optional<platform::Color> OwnBackground;

 public:
  // ---- life ----
  // Closes the window 1 ms later, unless it has begun closing.
  void CloseSelfWindow() override;
  // Private browsing could not start: tells the user and closes the window.
  void PrivateUnavailable();

  // ---- window styling and veil ----
  const VeilPlayer& Veil() const { return veil_; }

 private:
  // Our own title bar when the settings want it, never in a web-app window
  // (TitleBarApplied); the tab area is laid out again 80 ms later.
  void ApplyTitleBarStyle();
  void AfterTitleBarStyle();
  // The opening veil of a private window, unless the window is closing or
  // has shown that private browsing is unavailable.
  void PrivateVeilOn();

  void PrivateVeil_Paint(platform::Graphics& g);
  bool PrivateVeil_MouseDown(const platform::MouseEvent& e);
  VeilPlayer::Hooks VeilHooks();
  platform::OneShotTimer title_bar_timer_;
  VeilPlayer veil_{VeilHooks()};

 public:
  // ---- menus and commands ----
  // The window's menu bar (browser_menu_bar), built at the opening.
  BrowserMenuBar& Menus() { return menus_; }
  // Runs one command tag on this window and its current tab; false when no
  // handler takes the tag.
  bool HandleMenu(const std::string& tag) override;

 private:
  // The read-aloud item's caption follows the reading.
  void ReadAloudChanged() override;

  CommandRules::Facts CommandFacts();
  bool FrontWindowIsSecondary() const;
  bool RunTabWindowCommand(const std::string& name, BrowserTab* tab);
  void StopLoading(BrowserTab* tab);
  // BrowserMenuBar::Host
  platform::Window& MenuWindow() override { return *this; }
  bool MenuClosing() override { return WindowClosed; }
  bool MenuChoice(const std::string& tag) override;
  bool MenuInWebApp() override { return !AppModeID.empty(); }
  std::string MenuWebAppName() override { return AppModeName; }
  bool MenuPageIsFavorite() override;
  std::vector<BarRefresh::TabLine> MenuTabLines(int& current) override;
  bool MenuSplitActive() override;
  std::string MenuAgent() override;
  std::string MenuResponsiveKey() override { return ResponsiveKey; }
  CommandRules::Facts MenuFacts() override { return CommandFacts(); }
  BrowserMenuBar menus_{*this, profile_.Favorites()};
  platform::OneShotTimer close_window_timer_;

 public:
  // ---- more menu and command groups ----
  // The toolbar's more popup, built anew at each opening; its choice runs
  // HandleMenu in the same call, dismissing it runs nothing.
  void ShowMoreMenu();
  // Its entries for the window's state now.
  std::vector<platform::popup::Item> MoreMenuItems();

 private:
  // The current tab's zoom, clamped to 0.3 .. 3 and rounded to a tenth, on
  // the page, remembered for the site (not in private windows); nothing without a tab.
  void SetZoom(double factor);
  // Responsive-design emulation of a kind ("iphone15"...); any other kind switches it off.
  void SetResponsive(const std::string& kind);

  // The tab's own user-agent kind ("" for the global choice), applied; a web page reloads.
  void ApplyUA(BrowserTab* tab, const std::string& kind);
  // Shows the service-worker scopes the page left in window.__dorvSW.
  void ShowServiceWorkers();

  friend class WindowCommandHost;
  friend class TabCommandHost;
  // The page tools, application and developer commands, resolved.
  bool RunCommandGroup(const CommandTag::Resolved& command);
  std::shared_ptr<WindowCommandHost> command_host_;
  platform::OneShotTimer service_worker_timer_;

 public:
  // ---- history, highlights and notes ----
  // Takes the highlights off every web page of the window and lays the stored ones again.
  void ReapplyNotes();

  // ---- site information and permissions ----
  // The site card for the current tab's page, under the padlock; nothing
  // without a tab or for a page with no security state.
  void ShowSiteInfo();
  // Puts the site rules into every tab's page again.
  void RefreshSitePerms() override;

  // ---- toolbar editor and guided tour ----
  // The feedback form in mode "bug" or "idea" over this window, or the open one switched.
  void ShowFeedback(const std::string& mode);
  // The guided tour (cards/tour_guide).
  TourGuide& Guide() { return tour_; }

 private:
  // Shows the history page: the window's tab that shows it already is made
  // current and written anew, else a new tab opens on it.
  void OpenHistoryPage();
  // Writes the history page again and loads it in the tab.
  void ShowHistoryPage(BrowserTab* tab);
  // The same for the notes page.
  void OpenNotesPage();
  void ShowNotesPage(BrowserTab* tab);
  // Stores a highlight of the page at url and marks it in the current tab
  // when that still shows the page.
  void AddHighlight(const std::string& url, const std::string& text, const std::string& color,
                    const std::string& note);
  // Removes the highlights of the page at url, from the store and from the current tab.
  void ClearHighlights(const std::string& url);
  // The permission card for host, over this window, kept to the current tab.
  void ShowSitePerms(const std::string& host);

  bool TourWindowGone() override;
  std::optional<platform::Rect> TourTarget(const std::string& key, std::string& text) override;
  platform::Rect TourOrigin() override;
  void AttachTourCard(TourWindow* card) override;
  void ShowTourLayer(bool shown) override;
  void RepaintTourLayer() override;
  TourGuide tour_{*this};
  // StatusBubbleHost
  void PlaceStatusBubble(int width, int height) override;
  void SetStatusBubbleShown(bool shown) override;
  void RepaintStatusBubble() override;
  StatusBubble status_{*this};
  // FullscreenNoticeHost
  void PlaceFullscreenNotice(int width, int height) override;
  void SetFullscreenNoticeShown(bool shown) override;
  void RepaintFullscreenNotice() override;
  FullscreenNotice notice_{*this};

  void OpenOwnPageTab(const std::string& url, const std::string& title);
  // The window's ready page of that kind, kept from its first use.
  ReadyPage& ReadyOwn(WindowPages::Ahead page);
  // A new tab on the ready page when it is current; false when there is none to take.
  bool OpenReadyPage(WindowPages::Ahead page, const std::string& title);
  // What the pages show may have changed: those made ahead follow, out of sight.
  void RefreshReadyPages();
  // The same in every window of the profile: a change made in one (a visit, a note) is theirs too.
  void RefreshReadyPagesEverywhere();
  // Every page made ahead goes: the window closes.
  void DropReadyPages();
  // They are only there to be quick: memory runs low, or the window has been out of use for a while.
  // Each is made again once the window is used; the spare process goes too when asked.
  void ReleaseReadyPages(bool spare);
  // How long a window stays out of the front before its pages made ahead go.
  static constexpr int kReleaseUnfocusedMs = 3 * 60 * 1000;
  friend class WindowReadyPageHost;
  friend class WindowPrefsHost;
  friend class WindowReadyStartHost;

 public:
  // ---- favorites ----
  // The favorites commands live in favorites_ui/favorite_commands, in the window's parts.
  // Selects this window's tab that shows the bookmarks page and writes the
  // page again, else opens the page in a new tab.
  void OpenBookmarksManager() override;
  // Writes the bookmarks page, consuming the window's rename request; its address.
  std::string WriteBookmarksPage();

 private:
  // The same in the page file of the tab now at shown (a new one when it shows no bookmarks page).
  std::string WriteBookmarksPageFor(const std::string& shown);

  // Writes every bookmarks and new-tab page of the window anew, once for all
  // the changes of one turn of the loop.
  void RefreshFavoritePages();
  platform::OneShotTimer fav_pages_timer_;
  // Asks once for the icons of the first favorites, the bar's, once the rows are there.
  void AskFavoriteIcons();
  bool favorite_icons_asked_ = false;
  // The bookmarks page files written for each tab go with the tab.
  void DropBookmarksFiles(const BrowserTab* tab);
  WindowPages pages_;

 public:
  // ---- page services ----

  // ---- passwords and autofill ----
  // Unless the window is closing: opens the vault and the password manager,
  // or refreshes the open manager and brings it forward. A cancelled unlock
  // does nothing; any other failure is told.
  void ShowPasswords() override;
  // A pick of the account menu: "passwords" or "pwfill:" and an entry id.
  void HandleAutofillMenu(const std::string& tag);
  // Fills an account into the tab, only when it is one of the live accounts
  // of the page's site and the page is https or on this machine; the page itself
  // checks its live host and protocol again before the fill runs (and the
  // submit, when asked for). Both run in the login scripts' own world.
  void FillCredential(BrowserTab* tab, int index, bool submit = false);
  // The alert for a failed unlock, with the vault's words for the code.
  void ShowVaultError(Vault::Opened result);

  // ---- page and developer tools ----
  // Opens or closes the reader view in the current tab (nothing on an empty
  // or internal page) and reads its state back 250 ms later.
  void ToggleReader();
  // Asks the current tab's page whether its reader view is open and brings
  // the tab's flag and the reader button up to date.
  void SyncReaderState();

 private:
  // The current tab's PDF handed to Dorv Zelto (with its cookies) or to the desktop's PDF viewer.
  void OpenInZelto();

  // The QR card for the page, over this window (an open one is replaced).
  void ShowQR(const std::string& url, const std::string& title);
  // The share menu for the address under the share tool (the address capsule when the tool is hidden).
  void ShowShare(const std::string& url);
  // Captures the current tab: the whole page or the visible area.
  void StartCapture(bool whole, const std::string& title);
  void OpenInPreview();
  void SavePDF();
  // A new JavaScript console bound to the current tab.
  void ShowConsoleWindow();
  // Runs a script in the tab; done gets its value as text ("" for a failure or
  // no value) only while this window and the tab still live. No tab: done("") at once.
  void RunJS(BrowserTab* tab, const std::string& script, std::function<void(const std::string&)> done);
  // The tab's source and its resource table as text pages in new tabs; a page
  // that gives nothing, or a page file that cannot be written, is told in a message box.
  void ViewSource(BrowserTab* tab);
  void ViewResources(BrowserTab* tab);
  // Writes the window's next text page (prefix_N.html) and
  // opens it in a new tab whose address field shows shown; false when the file
  // could not be written.
  bool ShowTextPage(const std::string& title, const std::string& shown, const std::string& body,
                    const std::string& prefix);

  platform::OneShotTimer reader_timer_;

 public:
  // ---- MainWindowHooks ----
  bool IsClosing() const override { return WindowClosed; }
  bool PrivateWindow() const override { return IsPrivate; }
  std::string WebAppID() const override { return AppModeID; }
  void RefreshAppearance() override;
  void RefreshTheme() override;
  void RefreshDevSettings() override;
  void RefreshFavorites() override;
  int SleepingCount() override;
  void RecoverAfterWake() override;

 private:
  bool IsMinimized() const override { return platform::Window::IsMinimized(); }
  void Restore() override { platform::Window::Restore(); }
  void ReceiveTab(const std::string& url) override;
  void ToolbarChanged() override;
  void FaviconsChanged() override;

  MainWindow(Profile& profile, const WindowOptions& options);
  void BindEvents();
  void Event_Opening();
  void OpenFirstTabs(int webapp_index);
  void Event_Activated() override;
  void Event_Deactivated() override;
  bool Event_CloseRequest(bool app_quitting) override;
  void Event_Closed() override;
  void Event_Resizing();
  void Event_Resized() override;
  void ResizeEnded();
  void Event_Moved() override;
  void Event_FullscreenChanged() override;
  bool Event_KeyDown(const platform::KeyEvent& key) override;
  void SleepSweep();
  // ---- page requests the user decides, and page notifications ----
  bool NotifTabVisible(BrowserTab* tab);
  void NotifShow(BrowserTab* tab, const std::string& host, const platform::PageNotification& shown);
  // Tells the window's new-tab pages whether each is the one shown in the active window.
  void NotifyPageActive(bool active) override;
  void GlassHost_Paint(platform::Graphics& g);
  void RunPageCommand(const CommandQueue::Entry& entry);
  CommandQueue page_commands_{[this](const CommandQueue::Entry& e) { RunPageCommand(e); }};
  // Writes a page file of the program, translated already, where this window's kind keeps them;
  // its address, "" when it could not be written.
  std::string WriteTranslatedPage(const std::string& name, const std::string& html) const;
  WindowNavigation nav_{*this};
  BrowserTab* TabOf(const void* tab) const;

  // What must forget a tab once it leaves the list.
  void TabLeft(BrowserTab& tab);
  WindowTabs<BrowserTab> tabs_;

  // The chrome components: toolbar, address capsule, favorites.
  std::unique_ptr<WindowParts> parts_;
  // Tests read the window's queues and parts.
  friend struct MainWindowProbe;

  // ---- WindowNavigation::Host ----
  // The typed address is due: the current tab loads it, or a new tab when there is none.
  void PendingDue() override;

  platform::OneShotTimer sleep_timer_;
  platform::OneShotTimer resize_end_timer_;
  platform::OneShotTimer self_close_timer_;
  platform::OneShotTimer veil_timer_;
  platform::OneShotTimer unfocused_release_timer_;
  // The private window's own ephemeral website data, released when it closes.
  std::optional<platform::WebContext> PrivateStore;
  // What the window was asked to open as; read once, by its opening.
  const WindowOptions opening_;
  // A browser window's first tabs, decided before it was built, and the first of
  // them that loads when it was loading before then: the first awake tab MakeTab
  // makes takes it.
  std::optional<StartTabs::Plan> start_plan_;
  std::unique_ptr<BrowserTab> first_ahead_;
  const BrowserTab* first_taken_ = nullptr;  // its first load is the one under way

  // The last frame seen while shown: a hidden window's position is not reliable.
  platform::Rect frame_seen_;
  WindowFrame::DeferredSave frame_save_{[this] { return WindowClosed; }, [this] { SaveFrame(); }};
};
