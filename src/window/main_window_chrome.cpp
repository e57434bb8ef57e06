// The main window's chrome: its layout, the refresh from the current tab, the
// theme's colours on its controls and its reactions to resizing and moving.
#include "addressbar/address_bar.h"
#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "commands/page_bars.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "profile/profile.h"
#include "platform/graphics.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "tabs/tab_layout.h"
#include "tabs/tab_strip.h"
#include "tabs/tab_title.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar.h"
#include "window/chrome_rules.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

using platform::Color;

// A resize has ended when the size has been still this long (the window
// system reports no end of a drag).
constexpr int kResizeEndMs = 200;

}  // namespace

// ---- layout ----

int MainWindow::ContentTop() const {
  const PageBars& bars = parts_->Bars();
  return ChromeRules::ContentTop(!AppModeID.empty(), Settings::Look().ShowFavBar, bars.PdfShown(), bars.FindShown());
}

void MainWindow::LayoutTabs() {
  LayoutToolbar();
  const platform::Size size = ContentSize();
  const int top = ContentTop();
  const TabLayout::WindowState state{size.width, size.height, !AppModeID.empty(), Settings::Look().ShowFavBar,
                                     parts_->Bars().PdfShown(), ResponsiveW, ResponsiveH, top};
  const TabLayout::Bars bars = TabLayout::PlaceBars(state);
  FavBar.SetFrame({0, bars.fav_bar_top, size.width, FavBar.Frame().height});
  FavBar.SetVisible(bars.fav_bar_visible);
  parts_->Bars().Place(bars, size.width);
  GlassHost.SetFrame({0, 0, size.width, bars.layer_height});
  GlassHost.SetVisible(true);
  if (!AppModeID.empty()) HideAppChrome();
  GlassHost.Invalidate();
  ToolbarLayer.SetFrame({0, 0, size.width, bars.layer_height});
  ToolbarLayer.Invalidate();
  const bool split = parts_->Split().Active();
  const bool has_current = tabs_.CurrentIndex() >= 0 && tabs_.CurrentIndex() < tabs_.Count();
  for (int i = 0; i < tabs_.Count(); ++i) {
    BrowserTab* tab = tabs_.At(i);
    if (!tab->HasView() || (split && parts_->Split().IsPane(tab->State()))) continue;
    tab->Web().SetFrame(TabLayout::TabFrame(state, has_current && i != tabs_.CurrentIndex()));
  }
  if (split) parts_->Split().Layout(top);
  // A page's own full screen (a video's) covers the whole window, without the chrome.
  // The chrome comes back in the layout that gives the page its place back: the
  // engine's word that it left may arrive after the window's new size.
  if (BrowserTab* tab = CurrentTab(); tab && tab->HasView()) {
    const bool full = tab->Web().PageFullscreen();
    tab->Web().ShowAlone(full);
    if (full) tab->Web().SetFrame({0, 0, size.width, size.height});
  }
  // The page's full screen may take the screen after its notice first showed.
  if (notice_.Shown()) PlaceFullscreenNotice(NoticeBox.Frame().width, NoticeBox.Frame().height);
  parts_->Bars().PageMoved();
}

void MainWindow::PageFullscreenChanged(BrowserTab* tab) {
  if (!HasTab(tab) || !tab->HasView()) return;
  // The current tab's page is put alone, or back with the chrome, by the layout.
  if (tab != CurrentTab()) tab->Web().ShowAlone(tab->Web().PageFullscreen());
  LayoutTabs();
  if (tab == CurrentTab() && tab->Web().PageFullscreen())
    notice_.PageEntered(tab->State().PageURL());
  else if (tab == CurrentTab())
    notice_.PageLeft();
}

void MainWindow::HideAppChrome() {
  for (platform::View* view : std::initializer_list<platform::View*>{
           &TabBar,       &ToolbarLayer,  &GlassHost,     &BackButton,    &ForwardButton, &HomeButton,
           &SecurityIcon, &AddressField,  &AddressDisplay, &KeyButton,    &ReaderButton,  &ZeltoButton,
           &PdfPrevButton, &PdfSaveButton, &PdfBar,        &ReloadButton, &FavStar,       &FavHub,
           &DownloadsIcon, &MoreButton,    &PwdButton,     &ZoomOutButton, &ZoomInButton, &ShareButton,
           &PrintButton,  &InspButton,    &CaptureButton, &NoteButton,    &DarkButton,    &ToolOverflow,
           &FavBar})
    view->SetVisible(false);
}

void MainWindow::Event_Resized() {
  Event_Resizing();
  tour_.Reshow();
  if (IsVisible()) frame_seen_ = Frame();
  resize_end_timer_.Start(kResizeEndMs, [this] { ResizeEnded(); });
}

void MainWindow::Event_Resizing() {
  LayoutTabs();
  TabBar.Invalidate();
}

void MainWindow::ResizeEnded() {
  if (SavePanel.IsVisible()) parts_->Save().Place();
  LayoutTabs();
  TabBar.Invalidate();
  frame_save_.Schedule();
}

// The tab strip takes the window buttons' room in full screen, and gives it back after.
void MainWindow::Event_FullscreenChanged() { Event_Resizing(); }

void MainWindow::Event_Moved() {
  if (IsVisible()) frame_seen_ = Frame();
  frame_save_.Schedule();
}

// ---- the refresh from the current tab ----

std::string MainWindow::TabTitle(const BrowserTab* tab) const {
  if (!tab) return "";
  return TabTitles::Of(tab->State().PageTitle(), tab->State().PageURL());
}

bool MainWindow::OnPageNow() {
  BrowserTab* tab = CurrentTab();
  return tab && !tab->State().PageURL().empty() && !OwnPage::IsNewTab(tab->State().PageURL());
}

bool MainWindow::IsFavorite(const std::string& url) const { return profile_.Favorites().URLIndex(url) >= 0; }

bool MainWindow::ShownAsFavorite(const std::string& url) const {
  return !profile_.Favorites().Loading() && IsFavorite(url);
}

void MainWindow::SetKeyOn(bool on) {
  if (parts_->Tools().SetKeyOn(on)) LayoutToolbar();
  // The current tab shows a login form: the watch follows its focus again.
  if (on) parts_->Login().Wake();
}

void MainWindow::SetReaderVis(bool shown) {
  if (parts_->Tools().SetReaderVis(shown)) LayoutToolbar();
}

void MainWindow::SetZeltoVis(bool shown) {
  if (parts_->Bars().SetPdfShown(shown)) LayoutTabs();
}

void MainWindow::ToolbarChanged() {
  if (WindowClosed) return;
  LayoutToolbar();
  RefreshUI();
}

void MainWindow::RefreshExtraTools() {
  for (platform::Canvas* tool : {&PwdButton, &ZoomOutButton, &ZoomInButton, &ShareButton, &PrintButton, &InspButton,
                                 &CaptureButton, &NoteButton, &DarkButton, &ToolOverflow})
    tool->Invalidate();
}

void MainWindow::RefreshUI() {
  TabBar.Invalidate();
  parts_->Split().Repaint();
  FollowCurrentTab(true);
}

void MainWindow::RefreshTab(TabState& state) {
  parts_->Strip().RepaintTab(IndexOfTab(&state));
  parts_->Split().Repaint();
  if (&state == CurrentTabState()) FollowCurrentTab(false);
}

void MainWindow::FollowCurrentTab(bool all) {
  BrowserTab* tab = CurrentTab();
  parts_->Strip().UpdateSpinner();
  if (!tab) {
    parts_->Bars().FollowTab();
    SetKeyOn(false);
    SetReaderVis(false);
    SetZeltoVis(false);
    return;
  }
  SetKeyOn(tab->HasLoginForm());
  const bool on_page = OnPageNow();
  SetReaderVis(on_page && Text::StartsWithNoCase(tab->State().PageURL(), "http") && !tab->IsPDF());
  SetZeltoVis(on_page && tab->IsPDF());
  if (parts_->Bars().PdfShown()) PdfBar.Invalidate();
  parts_->Bars().FollowTab();
  BackButton.SetEnabled(tab->CanGoBack());
  ForwardButton.SetEnabled(tab->CanGoForward());
  ReloadButton.SetTooltip(Loc::T(tab->State().IsLoading() ? "Arrêter le chargement" : "Actualiser"));
  // A page's news repaint only the tools whose look follows it, where it changed.
  if (all) {
    for (platform::Canvas* tool : {&ReaderButton, &BackButton, &ForwardButton, &ReloadButton, &FavStar})
      tool->Invalidate();
    RefreshExtraTools();
  } else {
    parts_->Tools().FollowPage();
  }
  if (!parts_->Address().Editing()) {
    ChromeRules::TabView view{tab->State().PageURL(), tab->State().PageTitle(), tab->Navigation().ErrorFor(), tab->Navigation().Target(), tab->State().IsLoading()};
    if (std::optional<std::string> text = ChromeRules::AddressText(view, parts_->Address().Text()))
      parts_->Address().SetText(*text);
  }
  parts_->Address().UpdateAddressDisplay();
  const std::string title = ChromeRules::WindowTitle(AppModeID.empty() ? "" : AppModeName, TabTitle(tab));
  if (!Text::EqualsNoCase(Title(), title)) SetTitle(title);
  const int security = parts_->Address().SecurityState();
  SecurityIcon.SetTooltip(ChromeRules::SecurityTooltip(security, tab->OpenerHost()));
  if (all || security != shown_security_) SecurityIcon.Invalidate();
  shown_security_ = security;
  FavStar.SetTooltip(ChromeRules::StarTooltip(tab->State().PageURL(), ShownAsFavorite(tab->State().PageURL())));
}

void MainWindow::FaviconsChanged() {
  if (WindowClosed) return;
  TabBar.Invalidate();
  FavBar.Invalidate();
  if (SuggestPanel.IsVisible()) SuggestPanel.Invalidate();
}

void MainWindow::RefreshFavorites() {
  if (WindowClosed) return;
  AskFavoriteIcons();
  LayoutTabs();
  FavBar.Invalidate();
  RefreshUI();
  // Several changes in one turn of the loop (a move and its save, a sync
  // merge) write and reload the pages once.
  fav_pages_timer_.Start(0, [this] { RefreshFavoritePages(); });
}

// ---- theme ----

void MainWindow::GlassHost_Paint(platform::Graphics& g) {
  if (IsPrivate)
    g.SetColor(Theme::P(Color::Hex(0xE6E2F7), Color::Hex(0x2C2942)));
  else
    g.SetColor(Theme::P(Color::Hex(0xF3F3F6), Color::Hex(0x26272C)));
  g.FillRect(0, 0, g.Width(), g.Height());
}

void MainWindow::ApplyTheme() {
  if (WindowClosed) return;
  AddressField.SetColors(Theme::Capsule(), Theme::Ink());
  FindField.SetColors(Theme::P(Color::Hex(0xFFFFFF), Color::Hex(0x3A3B42)), Theme::Ink());
  if (OwnBackground) {
    OwnBackground = Theme::P(Color::Hex(0xD5D9E0), Color::Hex(0x1E1F24));
    SetBackgroundColor(OwnBackground);
  }
  for (platform::Canvas* canvas : {&GlassHost, &ToolbarLayer, &BackButton, &ForwardButton, &HomeButton,
                                   &SecurityIcon, &AddressDisplay, &KeyButton, &ReloadButton, &FavStar, &FavHub,
                                   &DownloadsIcon, &MoreButton})
    canvas->Invalidate();
  RefreshExtraTools();
  FavBar.Invalidate();
  TabBar.Invalidate();
  parts_->Split().Repaint();
}

void MainWindow::RefreshTheme() {
  if (WindowClosed) return;
  ApplyTheme();
}

void MainWindow::RefreshAppearance() {
  if (WindowClosed) return;
  ApplyTitleBarStyle();
  ApplyTheme();
  LayoutTabs();
  TabBar.Invalidate();
}

std::string MainWindow::ThemeModeAfterToggle(bool dark_now, bool system_dark) {
  const bool dark = !dark_now;
  if (dark == system_dark) return "auto";
  return dark ? "dark" : "light";
}

void MainWindow::ToggleDarkMode() {
  Settings::Look().ThemeMode = ThemeModeAfterToggle(Theme::IsDark(), Theme::SystemIsDark());
  Settings::Save();
  Theme::Refresh();
}
