#pragma once
// The window's chrome components (toolbar, address capsule, PDF and find
// bars, favorites commands and bar, login watch and cards, tab strip, tab
// overview and split view, the start page made ahead, the page requests'
// questions), each reaching the window through a host of its own and, for
// what many share, through the window's basics.
// The window holds one of these and forwards to it.

#include <memory>

class AddressBar;
class FavoriteCommands;
class FavoritesBar;
class LoginWatch;
class SaveCard;
class TabOverview;
class TabStrip;
class SplitView;
class WindowLoginHost;
class MainWindow;
class MainWindowDesign;
class PageBars;
class PdfBar;
class PermissionQuestions;
class PrefsAhead;
class ReadyPage;
class Toolbar;
class WindowAddressHost;
class WindowFavBarHost;
class WindowFavoritesHost;
class WindowFindHost;
class WindowOverviewHost;
class WindowPdfBarHost;
class WindowPrefsHost;
class WindowQuestionsHost;
class WindowReadyStartHost;
class WindowSplitHost;
class WindowStripHost;
class WindowToolbarHost;

class WindowParts {
 public:
  // controls: the window's own controls, which the components take over.
  WindowParts(MainWindow& window, MainWindowDesign& controls);
  ~WindowParts();
  WindowParts(const WindowParts&) = delete;
  WindowParts& operator=(const WindowParts&) = delete;

  // Hands the components their controls' events, once the controls exist.
  void Bind();

  Toolbar& Tools() { return *toolbar_; }
  AddressBar& Address() { return *address_; }
  PageBars& Bars() { return *bars_; }
  PdfBar& Pdf() { return *pdf_bar_; }
  FavoriteCommands& Favorites() { return *favorites_; }
  FavoritesBar& FavBar() { return *fav_bar_; }
  LoginWatch& Login() { return *login_; }
  SaveCard& Save() { return *save_; }
  TabOverview& Overview() { return *overview_; }
  SplitView& Split() { return *split_; }
  TabStrip& Strip() { return *strip_; }
  ReadyPage& ReadyStart() { return *ready_start_; }
  PrefsAhead& Prefs() { return *prefs_; }
  PermissionQuestions& Questions() { return *questions_; }
  // For the components' hosts.
  MainWindowDesign& Controls() { return controls_; }

 private:
  MainWindow& window_;
  MainWindowDesign& controls_;
  // First: the toolbar's tools run its commands.
  std::unique_ptr<WindowFavoritesHost> favorites_host_;
  std::unique_ptr<FavoriteCommands> favorites_;
  std::unique_ptr<WindowToolbarHost> toolbar_host_;
  std::unique_ptr<Toolbar> toolbar_;
  std::unique_ptr<WindowAddressHost> address_host_;
  std::unique_ptr<AddressBar> address_;
  std::unique_ptr<WindowFindHost> find_host_;
  std::unique_ptr<PageBars> bars_;
  std::unique_ptr<WindowPdfBarHost> pdf_bar_host_;
  std::unique_ptr<PdfBar> pdf_bar_;
  std::unique_ptr<WindowFavBarHost> fav_bar_host_;
  std::unique_ptr<FavoritesBar> fav_bar_;
  std::unique_ptr<WindowLoginHost> login_host_;
  std::unique_ptr<SaveCard> save_;
  std::unique_ptr<LoginWatch> login_;
  std::unique_ptr<WindowOverviewHost> overview_host_;
  std::unique_ptr<TabOverview> overview_;
  std::unique_ptr<WindowSplitHost> split_host_;
  std::unique_ptr<SplitView> split_;
  std::unique_ptr<WindowStripHost> strip_host_;
  std::unique_ptr<TabStrip> strip_;
  std::unique_ptr<WindowReadyStartHost> ready_start_host_;
  std::unique_ptr<ReadyPage> ready_start_;
  std::unique_ptr<WindowPrefsHost> prefs_host_;
  std::unique_ptr<PrefsAhead> prefs_;
  std::unique_ptr<WindowQuestionsHost> questions_host_;
  std::unique_ptr<PermissionQuestions> questions_;
};
