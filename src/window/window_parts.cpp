// The hosts through which the chrome components, the tab strip and the split
// view reach the window: its controls, its tabs and its commands. What many of
// them ask alike (WindowBasics) and the tab list itself they take from the
// window directly.
#include "window/window_parts.h"

#include <optional>
#include <string>
#include <vector>

#include "addressbar/address_bar.h"
#include "autofill/login_host.h"
#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "commands/page_bars.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "devtools/read_aloud.h"
#include "favorites_ui/favorite_commands.h"
#include "favorites_ui/favorites_bar.h"
#include "newtab/new_tab_page.h"
#include "pages/ready_page.h"
#include "pageservices/pdf_bar.h"
#include "pageservices/zelto_link.h"
#include "platform/certificate.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/memory_watch.h"
#include "platform/webview.h"
#include "prefs/prefs_ahead.h"
#include "siteperms_ui/permission_questions.h"
#include "tab/browser_tab.h"
#include "tab/typed_address.h"
#include "tabs/split_view.h"
#include "tabs/tab_layout.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_strip.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar.h"
#include "toolbar/toolbar_edit_window.h"
#include "window/main_window.h"
#include "window/parked_page_host.h"

// Answers the toolbar from the current tab and passes its actions on to the window. The address
// bar and the login watch are reached through WindowParts at the time of each call: the toolbar
// and this host are built before them, so neither may be asked for during construction.
class WindowToolbarHost final : public ToolbarHost {
 public:
  WindowToolbarHost(MainWindow& w, WindowParts& parts) : w_(w), tabs_(w.Tabs()), parts_(parts) {}

  bool AddressFocused() override { return parts_.Address().Focused(); }
  platform::Canvas* ToolCanvas(const std::string& id) override { return w_.ToolCanvas(id); }
  platform::Canvas* LayerCanvas() override { return &parts_.Controls().ToolbarLayer; }
  void RepaintStrip() override { w_.RepaintStrip(); }

  void PlaceAddress(int left, int width) override {
    // The field and the display get the same left edge and width, so they stay aligned when the
    // toolbar moves them. Their top and height are read back first and kept.
    for (platform::View* view : {static_cast<platform::View*>(&parts_.Controls().AddressField),
                                 static_cast<platform::View*>(&parts_.Controls().AddressDisplay)}) {
      platform::Rect frame = view->Frame();
      frame.x = left;
      frame.width = width;
      view->SetFrame(frame);
    }
  }

  ToolPageState PageNow() override {
    ToolPageState state;
    BrowserTab* tab = tabs_.Current();
    // Without a tab the default state goes back; the tab's facts are read only past this test.
    if (!tab) return state;
    state.has_tab = true;
    state.loading = tab->State().IsLoading();
    state.on_page = w_.OnPageNow();
    state.favorite = w_.ShownAsFavorite(tab->State().PageURL());
    state.reader_on = tab->ReaderActive();
    state.can_back = tab->CanGoBack();
    state.can_forward = tab->CanGoForward();
    return state;
  }

  void ToolAction(const std::string& id) override { w_.ToolAction(id); }
  void ShowDownloadsFlyout() override { w_.ShowDownloadsFlyout(); }
  void ShowMoreMenu() override { w_.ShowMoreMenu(); }
  void AutofillClicked() override { parts_.Login().AutofillRun(0); }
  void ShowNoteMenu() override { w_.ShowNoteMenu(); }
  void ToggleDarkMode() override { w_.ToggleDarkMode(); }
  void ToggleReader() override { w_.ToggleReader(); }
  // Unlike the actions around it, this one goes to a static function and does not pass the window
  // along.
  void ShowToolbarEditor() override { ToolbarEditWindow::ShowOne(); }

 private:
  MainWindow& w_;
  // The window's own list, not a copy: a change of tab shows at the next call, and the window must
  // outlive this host.
  WindowTabs<BrowserTab>& tabs_;
  WindowParts& parts_;
};

// Gives the address bar the facts of the current page, gathered anew at each call. A repaint of
// the capsule invalidates ToolbarLayer, not the address field or display.
class WindowAddressHost final : public AddressBarHost {
 public:
  WindowAddressHost(MainWindow& w, MainWindowDesign& c) : w_(w), tabs_(w.Tabs()), c_(c) {}

  AddressView::PageFacts CurrentPage() override {
    AddressView::PageFacts page;
    BrowserTab* tab = tabs_.Current();
    if (!tab) return page;
    page.has_tab = true;
    page.page_url = tab->State().PageURL();
    page.error_for_url = tab->Navigation().ErrorFor();
    page.opener_host = tab->OpenerHost();
    // The certificate is asked of the web view, which a tab may lack; the field then keeps its
    // default value.
    if (tab->HasView()) page.certificate_trusted = platform::CertificateTrusted(tab->Web());
    return page;
  }
  std::string NormalizeURL(const std::string& text) override { return TypedAddress::Normalize(text).url; }
  void RepaintCapsule() override { c_.ToolbarLayer.Invalidate(); }
  void ShowSiteInfo() override { w_.ShowSiteInfo(); }

 private:
  MainWindow& w_;
  WindowTabs<BrowserTab>& tabs_;
  MainWindowDesign& c_;
};

// Serves the favorites commands with the current page and a place for their menus; opening tabs,
// the manager and status texts are left to the window.
class WindowFavoritesHost final : public FavoritesHost {
 public:
  WindowFavoritesHost(MainWindow& w, MainWindowDesign& c) : w_(w), tabs_(w.Tabs()), c_(c) {}

  // nullopt means that there is no tab, which the caller can tell apart from a tab whose address
  // is empty.
  std::optional<std::string> CurrentPage() override {
    if (BrowserTab* tab = tabs_.Current()) return tab->State().PageURL();
    return std::nullopt;
  }
  std::string CurrentTitle() override { return w_.TabTitle(tabs_.Current()); }
  void NewTabAsleep(const std::string& url) override { w_.NewTabAsleep(url); }
  void OpenBookmarksManager() override { w_.OpenBookmarksManager(); }
  void ShowStatus(const std::string& text) override { w_.ShowStatus(text); }
  // Anchors the menu to the favorites bar only when it was asked for there and the bar is visible,
  // otherwise to FavHub. A hidden bar is thus never the anchor.
  void PopUp(bool at_bar, const std::vector<platform::popup::Item>& items,
             std::function<void(const std::string& tag)> chosen) override {
    // The menu belongs to a control of the window, so a pick never outlives it.
    platform::View& anchor = at_bar && c_.FavBar.IsVisible()
                                 ? static_cast<platform::View&>(c_.FavBar)
                                 : c_.FavHub;
    platform::popup::Show(anchor, items, std::move(chosen));
  }

 private:
  MainWindow& w_;
  WindowTabs<BrowserTab>& tabs_;
  MainWindowDesign& c_;
};

// Ties the favorites bar to the FavBar canvas. The width is read from the frame at each call, so
// after a resize the next layout sees the new width.
class WindowFavBarHost final : public FavoritesBarHost {
 public:
  explicit WindowFavBarHost(WindowParts& parts) : parts_(parts) {}

  double BarWidth() override { return parts_.Controls().FavBar.Frame().width; }
  void RepaintBar() override { parts_.Controls().FavBar.Invalidate(); }
  void SetBarTooltip(const std::string& text) override { parts_.Controls().FavBar.SetTooltip(text); }

 private:
  WindowParts& parts_;
};

// One host for both the save card and the login watch, which are constructed with the same
// instance. It answers from the tab list and the controls, and leaves filling credentials, vault
// errors and menu picks to the window.
class WindowLoginHost final : public LoginHost {
 public:
  WindowLoginHost(MainWindow& w, WindowParts& parts) : w_(w), tabs_(w.Tabs()), parts_(parts) {}

  BrowserTab* CurrentTab() override { return tabs_.Current(); }
  bool HasTab(const BrowserTab* tab) override { return tabs_.Has(tab); }
  BrowserTab* TabById(std::uint64_t id) override { return w_.TabById(id); }
  bool AddressFocused() override { return parts_.Address().Focused(); }
  bool SuggestShown() override { return parts_.Controls().SuggestPanel.IsVisible(); }
  // The lower edge of the address display in its frame's coordinates: a display at y = 40 that is
  // 30 high gives 70.
  int AddressBottom() override {
    const platform::Rect display = parts_.Controls().AddressDisplay.Frame();
    return display.y + display.height;
  }
  void SetKeyOn(bool on) override { w_.SetKeyOn(on); }
  void SyncReaderState() override { w_.SyncReaderState(); }
  platform::Window* DialogParent() override { return &w_; }
  // Menus open at the key button while it is visible; otherwise the address display takes its
  // place, so the caller has an anchor in either case.
  platform::View& MenuAnchor() override {
    return parts_.Controls().KeyButton.IsVisible() ? static_cast<platform::View&>(parts_.Controls().KeyButton)
                                               : parts_.Controls().AddressDisplay;
  }
  void ShowPasswords() override { w_.ShowPasswords(); }
  void ShowVaultError(Vault::Opened result) override { w_.ShowVaultError(result); }
  void HandleAutofillMenu(const std::string& tag) override { w_.HandleAutofillMenu(tag); }
  void FillCredential(BrowserTab* tab, int index, bool submit) override {
    w_.FillCredential(tab, index, submit);
  }

 private:
  MainWindow& w_;
  WindowTabs<BrowserTab>& tabs_;
  WindowParts& parts_;
};

// Lets the tab overview place its view in the window and act on tabs by index. The view to share
// and the private store are the window's own answers, and either may be empty: a null pointer or
// nullopt.
class WindowOverviewHost final : public TabOverviewHost {
 public:
  explicit WindowOverviewHost(MainWindow& w) : w_(w) {}

  void PlaceOverview(platform::View& view, const platform::Rect& frame) override { view.PlaceIn(w_, frame); }
  std::string OverviewData() override { return w_.TabOverviewJS(); }
  void ActivateTab(int index) override { w_.ActivateTab(index); }
  void CloseTabAt(int index) override { w_.CloseTabAt(index); }
  const platform::WebView* OverviewShare() override { return w_.OverviewShare(); }
  std::optional<platform::WebContext> OverviewStore() override { return w_.PrivateData(); }

 private:
  MainWindow& w_;
};

// Carries out the split view's requests on the window: waking and showing tabs, placing its
// control. The split view changes how tabs appear in the strip too, hence the repaint of TabBar.
class WindowSplitHost final : public SplitViewHost {
 public:
  WindowSplitHost(MainWindow& w, MainWindowDesign& c) : w_(w), c_(c) {}

  bool ResponsiveOn() override { return w_.ResponsiveView(); }
  // The window wakes a tab through its state, so the tab is unwrapped here.
  void WakeTab(BrowserTab& tab) override { w_.WakeTab(tab.State()); }
  void ShowTabView(int index, bool visible) override { w_.ShowTabView(index, visible); }
  void PlaceControl(platform::Canvas& control, const platform::Rect& frame) override {
    control.PlaceIn(w_, frame);
  }
  void RepaintTabBar() override { c_.TabBar.Invalidate(); }

 private:
  MainWindow& w_;
  MainWindowDesign& c_;
};

// Gives the tab strip what belongs to the whole window: the title bar, full screen, moving and
// zooming. Whether a tab speaks is asked of ReadAloud, not of the tab itself.
class WindowStripHost final : public TabStripHost {
 public:
  explicit WindowStripHost(MainWindow& w) : w_(w) {}

  bool OwnTitleBar() override { return w_.OwnTitleBar(); }
  bool FullScreen() override { return w_.IsFullscreen(); }
  bool Speaking(const BrowserTab& tab) override { return ReadAloud::IsSpeakingTab(&tab); }
  void MoveTabOut(int index, int x, int y) override { w_.MoveTabOut(index, x, y); }
  void ShowTabMenu(int index) override { w_.ShowTabMenu(index); }
  void ZoomWindow() override { w_.ToggleMaximized(); }
  void BeginWindowMove() override { w_.BeginMoveDrag(); }

 private:
  MainWindow& w_;
};

namespace {

// One bundle of canvases for the save card and the login watch, so that both receive the same
// controls. The braces fill LoginControls by position, so the order here must follow the order of
// its fields.
LoginControls LoginCanvases(MainWindowDesign& c) {
  return {c.FillBack, c.FillPanel, c.SaveBack, c.SavePanel};
}

}  // namespace

// Hosts the start page made ahead in a parked tab. A spare web process is asked for first;
// MakeParkedTab then makes the tab and stops keeping spares. LoadParked notes the shape of the
// page it loads, Update sends new data into that page while the shape holds, and Unpark readies it
// to be shown.
class WindowReadyStartHost final : public ParkedPageHost {
 public:
  using ParkedPageHost::ParkedPageHost;
  void KeepSpareProcess() override {
    platform::WebView::KeepSpareProcess(true);
    WatchMemory();
  }
  // The memory watch starts at once, without waiting for the callback that reports the process as
  // up.
  void BeginSpareProcess(std::function<void()> up) override {
    platform::WebView::BeginSpareProcess(std::move(up));
    WatchMemory();
  }
  bool MadeOncePageDrawn() override { return true; }
  std::unique_ptr<BrowserTab> MakeParkedTab() override {
    std::unique_ptr<BrowserTab> tab = w_.MakeParkedTab(nullptr);
    // Started in the spare process: the next new tab takes this page, so no other process is kept
    // started while it waits; the next spare comes once it is taken (KeepSpareProcess).
    platform::WebView::KeepSpareProcess(false);
    return tab;
  }
  // This host serves a single page, so the string passed here and to PageVersion is not looked at.
  std::string WritePage(const std::string&) override { return w_.WriteNewTabPage(); }
  // Two counters are at work: Generation is given out as the page's version, while ShapeGeneration
  // only decides in Update whether new data can go into the loaded page.
  std::uint64_t PageVersion(const std::string&) override { return NewTabPage::Generation(); }
  void LoadParked(BrowserTab& tab, const std::string& url) override {
    // Noted before the load, so that a change of shape while the page loads makes Update refuse
    // instead of sending data to a page of the older shape.
    shape_ = NewTabPage::ShapeGeneration();
    ParkedPageHost::LoadParked(tab, url);
  }
  // A visit or a new favorite changes only the page's data: the held page takes it by a message.
  bool Update(BrowserTab& tab) override {
    // False tells the caller that no data was sent, because the shape has changed or the tab has
    // no web view. A page loaded at shape 3 takes new data while the counter stays at 3, and is
    // refused once it reads 4.
    if (NewTabPage::ShapeGeneration() != shape_ || !tab.HasView()) return false;
    tab.RunScript(NewTabPage::DataScript(w_.UserProfile().Favorites(), w_.NewTabInputs()));
    return true;
  }
  std::string PageTitle() override { return Loc::T("Nouvel onglet"); }
  // Taken before its document may have begun: shown as it is all the same, without the entrance of a
  // fresh start page (what the user sees first is the page at once). Only the start page reads it.
  void Unpark(BrowserTab& tab) override {
    platform::WebView& web = tab.Web();
    // Only a view that is loading, or has not finished a load, gets the script. A user script also
    // runs in documents the view loads later, hence the test of the address: the part before any
    // '?' or '#' must be the start page's own file, so other pages are left alone.
    if (web.IsLoading() || !web.FinishedALoad())
      web.AddUserScript("if(location.href.split(/[?#]/)[0]===" +
                            Js::BreaksEscaped(OwnPage::FileURL(NewTabPage::kFileName)) + ")window.dorvTaken=1;",
                        false);
    // Comes last, so that the script is in place before the base class unparks the tab.
    ParkedPageHost::Unpark(tab);
  }
  bool ShownPageLoading() override { return w_.ShownPageLoading(); }
  bool ShownPageDrawn() override { return w_.ShownPageDrawn(); }
  // A new tab shows at once, where its page's first drawing takes a while.
  bool ShownFromPicture() override { return true; }
  bool ShowsTheTime() override { return true; }

 private:
  void WatchMemory() {
    // Watched from the first spare, as the system's monitor has no place on the way to the first page.
    if (!low_memory_) low_memory_ = std::make_unique<platform::LowMemoryWatch>([this] { w_.ReleaseReadyPages(true); });
  }

  // Null until the first spare process is asked for. It is owned here because its callback uses
  // this host, and so it goes when the host goes.
  std::unique_ptr<platform::LowMemoryWatch> low_memory_;
  std::uint64_t shape_ = 0;  // the page's shape the held page loaded
};

// Hosts PrefsAhead, which depends on the start page kept ready. ShownPageLoading also answers true
// while the window has no view to share, so that the wait for calm cannot end before there is one.
class WindowPrefsHost final : public PrefsAheadHost {
 public:
  WindowPrefsHost(MainWindow& w, ReadyPage& start) : w_(w), start_(start) {}
  bool KeepsPageReady() override { return w_.KeepsPagesReady(); }
  // Made after the start page made ahead has loaded, in its process: the calm is waited from then on.
  bool ShownPageLoading() override { return w_.ShownPageLoading() || !w_.OverviewShare(); }
  const platform::WebView* Share() override { return w_.OverviewShare(); }
  // Asked of the start page and not of Share: a page held there means that a view to share can be
  // expected, even while Share still gives null.
  bool ShareComing() override { return start_.Ready() != nullptr; }
  std::string CurrentPageURL() override {
    BrowserTab* tab = w_.CurrentTab();
    // The new-tab page counts as no page: it gives "", just as a window without a tab does.
    return tab && !OwnPage::IsNewTab(tab->State().PageURL()) ? tab->State().PageURL() : "";
  }
  FavoritesStore& Favorites() override { return w_.UserProfile().Favorites(); }
  platform::Window& ParkIn() override { return w_; }
  int ParkX() override { return TabLayout::kParkedX; }

 private:
  MainWindow& w_;
  ReadyPage& start_;
};

// Connects the permission questions to the window. The dialog gets the window as its parent and
// its answer is passed back unchanged; after a change the window refreshes what it shows of the
// site's permissions.
class WindowQuestionsHost final : public PermissionQuestionsHost {
 public:
  explicit WindowQuestionsHost(MainWindow& w) : w_(w), tabs_(w.Tabs()) {}
  bool HoldsTab(const BrowserTab* tab) override { return tabs_.Has(tab); }
  std::string SiteName(const std::string& host) override { return w_.SiteName(host); }
  int AskUser(const platform::dialogs::Question& question) override { return platform::dialogs::Ask(question, &w_); }
  void SitePermsChanged() override { w_.RefreshSitePerms(); }

 private:
  MainWindow& w_;
  WindowTabs<BrowserTab>& tabs_;
};

// Runs the page search on the tab that is current at each call and remembers none itself. After a
// switch of tabs, FindStep and FindClear therefore reach the new tab, not the one where the search
// began; TabToken and TabURL let the caller notice the change.
class WindowFindHost final : public PageFindHost {
 public:
  explicit WindowFindHost(MainWindow& w) : tabs_(w.Tabs()) {}
  bool HasTab() override { return tabs_.Current() != nullptr; }
  // A weak pointer lets the caller see that a tab has gone without keeping anything alive. With no
  // tab it is empty, which reads as already expired.
  std::weak_ptr<const void> TabToken() override {
    BrowserTab* tab = tabs_.Current();
    return tab ? tab->LifeToken() : std::weak_ptr<const void>();
  }
  std::string TabURL() override { return tabs_.Current() ? tabs_.Current()->State().PageURL() : ""; }
  void FindStart(const std::string& text, bool typing, std::function<void(int)> counted) override {
    BrowserTab* tab = tabs_.Current();
    // Without a tab the callback is dropped uncalled, so the caller must not count on getting a
    // number.
    if (!tab) return;
    tab->FindStart(text, FindSteps::kMaxMatches, typing, std::move(counted));
  }
  void FindStep(bool backwards) override {
    if (BrowserTab* tab = tabs_.Current()) tab->FindStep(backwards);
  }
  void FindClear() override {
    if (BrowserTab* tab = tabs_.Current()) tab->FindFinish();
  }
  platform::Rect PageFrame() override {
    BrowserTab* tab = tabs_.Current();
    // A tab without a web view gives the default rectangle, as no tab does, so the caller has one
    // case to handle.
    return tab && tab->HasView() ? tab->Web().Frame() : platform::Rect{};
  }
  void RepaintPage() override {
    BrowserTab* tab = tabs_.Current();
    if (tab && tab->HasView()) tab->Web().Redraw();
  }

 private:
  WindowTabs<BrowserTab>& tabs_;
};

// Answers the PDF bar from the current tab, with neutral values when there is none: an empty
// address and a zoom of 1.0. Colours and glyphs come from Theme and Icons through this host, so
// the bar does not call them for these itself.
class WindowPdfBarHost final : public PdfBarHost {
 public:
  WindowPdfBarHost(MainWindow& w, MainWindowDesign& c) : tabs_(w.Tabs()), c_(c) {}
  bool HasTab() override { return tabs_.Current() != nullptr; }
  std::string PageURL() override { return tabs_.Current() ? tabs_.Current()->State().PageURL() : ""; }
  double ZoomLevel() override { return tabs_.Current() ? tabs_.Current()->ZoomLevel() : 1.0; }
  bool ZeltoInstalled() override { return ZeltoLink::IsInstalled(); }
  platform::Color Mix(platform::Color light, platform::Color dark) override { return Theme::P(light, dark); }
  void DrawGlyph(platform::Graphics& g, Glyph glyph, double x, double y, double size,
                 platform::Color colour) override {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a glyph is added.
    switch (glyph) {
      case Glyph::Preview:
        return Icons::DrawPreviewGlyph(g, x, y, size, colour);
      case Glyph::Zelto:
        return Icons::DrawZeltoGlyph(g, x, y, size, colour);
      case Glyph::Save:
        return Icons::DrawSaveGlyph(g, x, y, size, colour);
    }
  }
  void DrawToolIcon(platform::Graphics& g, const std::string& id, double x, double y) override {
    Icons::DrawToolIconAt(g, id, x, y, true, false);
  }
  void Repaint() override { c_.PdfBar.Invalidate(); }

 private:
  WindowTabs<BrowserTab>& tabs_;
  MainWindowDesign& c_;
};

// Each part is built after its host and after the parts it is given: favorites before the toolbar,
// the toolbar before the address bar and the strip, the save card before the login watch, the
// split view and the overview before the strip. Members are initialised in the order the class
// declares them, whatever the order here, so a new part must be declared after what it uses. Hosts
// that receive *this only store it, as the parts behind it may not exist yet.
WindowParts::WindowParts(MainWindow& window, MainWindowDesign& controls)
    : window_(window),
      controls_(controls),
      favorites_host_(std::make_unique<WindowFavoritesHost>(window, controls)),
      favorites_(std::make_unique<FavoriteCommands>(*favorites_host_, window, window.UserProfile().Favorites())),
      toolbar_host_(std::make_unique<WindowToolbarHost>(window, *this)),
      toolbar_(std::make_unique<Toolbar>(*toolbar_host_, window, *favorites_)),
      address_host_(std::make_unique<WindowAddressHost>(window, controls)),
      address_(std::make_unique<AddressBar>(
          *address_host_, window, AddressBarControls{controls.AddressField, controls.AddressDisplay,
                                             controls.SecurityIcon, controls.SuggestBack,
                                             controls.SuggestPanel},
          window.UserProfile().Favorites(), *toolbar_)),
      find_host_(std::make_unique<WindowFindHost>(window)),
      bars_(std::make_unique<PageBars>(
          PageBarControls{controls.PdfBar, controls.FindField,
                          controls.FindPrevButton, controls.FindNextButton,
                          controls.FindCloseButton},
          *find_host_, window)),
      pdf_bar_host_(std::make_unique<WindowPdfBarHost>(window, controls)),
      pdf_bar_(std::make_unique<PdfBar>(*pdf_bar_host_, window)),
      fav_bar_host_(std::make_unique<WindowFavBarHost>(*this)),
      fav_bar_(std::make_unique<FavoritesBar>(
          *fav_bar_host_, window, *favorites_, window.UserProfile().Favorites(),
          [](const std::string& text) {
            // The bar receives measuring as a function. The widths hold for text of size 12, so
            // labels painted at another size would not fit them.
            return platform::MeasureText(text, platform::Font{"", 12, false, false}).width;
          })),
      login_host_(std::make_unique<WindowLoginHost>(window, *this)),
      save_(std::make_unique<SaveCard>(*login_host_, window, LoginCanvases(controls))),
      login_(std::make_unique<LoginWatch>(*login_host_, window, LoginCanvases(controls), *save_)),
      overview_host_(std::make_unique<WindowOverviewHost>(window)),
      overview_(std::make_unique<TabOverview>(*overview_host_, window, window.Tabs())),
      split_host_(std::make_unique<WindowSplitHost>(window, controls)),
      split_(std::make_unique<SplitView>(*split_host_, window, window.Tabs())),
      strip_host_(std::make_unique<WindowStripHost>(window)),
      strip_(std::make_unique<TabStrip>(*strip_host_, window, window.Tabs(), controls.TabBar, *split_, *overview_,
                                        *toolbar_)),
      ready_start_host_(std::make_unique<WindowReadyStartHost>(window)),
      ready_start_(std::make_unique<ReadyPage>(*ready_start_host_)),
      prefs_host_(std::make_unique<WindowPrefsHost>(window, *ready_start_)),
      prefs_(std::make_unique<PrefsAhead>(*prefs_host_)),
      questions_host_(std::make_unique<WindowQuestionsHost>(window)),
      questions_(std::make_unique<PermissionQuestions>(*questions_host_, window)) {
  // Left to the body because the strip takes the toolbar in its constructor and so is built after
  // it; the toolbar cannot receive the strip any earlier.
  toolbar_->ShareHoverFade(*strip_);
}

// Defined here, where the host classes are complete, as deleting them through unique_ptr needs.
// Members go in reverse order of declaration, so a part goes before the host it was built on.
WindowParts::~WindowParts() = default;

// The second step after construction: events are connected only once the parts all exist, since a
// handler in one may reach another through its host. The PDF bar and the favorites bar take plain
// coordinates instead of events, so their canvases are wired here by hand.
void WindowParts::Bind() {
  toolbar_->BindCanvases();
  strip_->Bind();
  address_->Bind();
  login_->Bind();
  save_->Bind();
  bars_->Bind(window_);
  // The handlers below capture the part by reference, and this object owns it. The canvases must
  // therefore send no events once WindowParts has gone.
  PdfBar& pdf = *pdf_bar_;
  platform::Canvas& pdf_canvas = controls_.PdfBar;
  pdf_canvas.OnPaint = [&pdf](platform::Graphics& g) { pdf.Paint(g); };
  // Only x is passed, so the bar cannot tell presses at different heights apart. Its answer goes
  // back to the canvas, unlike for the other PDF bar handlers, which return nothing.
  pdf_canvas.OnMouseDown = [&pdf](const platform::MouseEvent& e) { return pdf.MouseDown(e.x); };
  pdf_canvas.OnMouseUp = [&pdf](const platform::MouseEvent& e) { pdf.MouseUp(e.x); };
  pdf_canvas.OnMouseMove = [&pdf](const platform::MouseEvent& e) { pdf.MouseMove(e.x); };
  pdf_canvas.OnMouseExit = [&pdf] { pdf.MouseExit(); };
  FavoritesBar& bar = *fav_bar_;
  platform::Canvas& canvas = controls_.FavBar;
  canvas.OnPaint = [&bar](platform::Graphics& g) { bar.Paint(g); };
  // A press also passes its y and whether it is contextual, as a right click is; the drag, release
  // and move that follow pass x alone.
  canvas.OnMouseDown = [&bar](const platform::MouseEvent& e) { return bar.MouseDown(e.x, e.IsContextual()); };
  canvas.OnMouseDrag = [&bar](const platform::MouseEvent& e) { bar.MouseDrag(e.x); };
  canvas.OnMouseUp = [&bar](const platform::MouseEvent& e) { bar.MouseUp(e.x); };
  canvas.OnMouseMove = [&bar](const platform::MouseEvent& e) { bar.MouseMove(e.x); };
  canvas.OnMouseExit = [&bar] { bar.MouseExit(); };
}
