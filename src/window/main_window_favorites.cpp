// The favorites on this window: the commands and the bar of favorites/
// served by the window, and the bookmarks page in a tab.
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/text.h"
#include "favorites/bookmark_page.h"
#include "favorites/favorite_commands.h"
#include "favorites/favorites_bar.h"
#include "platform/graphics.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

class WindowFavoritesHost : public FavoritesHost {
 public:
  explicit WindowFavoritesHost(MainWindow& w) : w_(w) {}

  std::optional<std::string> CurrentPage() override {
    if (BrowserTab* tab = w_.CurrentTab()) return tab->PageURL;
    return std::nullopt;
  }
  std::string CurrentTitle() override { return w_.TabTitle(w_.CurrentTab()); }
  bool IsNewTab(const std::string& url) override { return MainWindow::IsNewTab(url); }
  void NavigateTo(const std::string& url) override { w_.NavigateTo(url); }
  void NewTab(const std::string& url) override { w_.NewTab(url); }
  void HandleMenu(const std::string& tag) override { w_.HandleMenu(tag); }
  void OpenBookmarksManager() override { w_.OpenBookmarksManager(); }
  void ShowStatus(const std::string& text) override { w_.ShowStatus(text); }
  void RefreshUI() override { w_.RefreshUI(); }
  bool IsClosing() const override { return w_.WindowClosed; }
  void PopUp(bool at_bar, const std::vector<platform::popup::Item>& items,
             std::function<void(const std::string& tag)> chosen) override {
    // The menu belongs to a control of the window, so a pick never outlives it.
    platform::View& anchor =
        at_bar && w_.FavBar.IsVisible() ? static_cast<platform::View&>(w_.FavBar) : w_.FavHub;
    platform::popup::Show(anchor, items, std::move(chosen));
  }

 private:
  MainWindow& w_;
};

class WindowFavBarHost : public FavoritesBarHost {
 public:
  explicit WindowFavBarHost(MainWindow& w) : w_(w) {}

  double BarWidth() override { return w_.FavBar.Frame().width; }
  void RepaintBar() override { w_.FavBar.Invalidate(); }
  void SetBarTooltip(const std::string& text) override { w_.FavBar.SetTooltip(text); }
  void NavigateTo(const std::string& url) override { w_.NavigateTo(url); }
  void ShowFavFolderMenu(int row) override { w_.ShowFavFolderMenu(row); }
  void ShowFavContextMenu(int row) override { w_.ShowFavContextMenu(row); }
  void PopUpAtBar(const std::vector<platform::popup::Item>& items) override {
    w_.Favorites();
    w_.favorites_host_->PopUp(true, items, [&w = w_](const std::string& tag) { w.RunPopupHit(tag); });
  }

 private:
  MainWindow& w_;
};

namespace {

bool IsBookmarksTab(const BrowserTab& tab) {
  return MainWindow::IsOwnPage(tab.PageURL) && Text::ContainsNoCase(tab.PageURL, "rezuvid_signets");
}

}  // namespace

void MainWindow::BindFavBar() {
  fav_bar_host_ = std::make_shared<WindowFavBarHost>(*this);
  fav_bar_ = std::make_shared<FavoritesBar>(*fav_bar_host_, [](const std::string& text) {
    return platform::MeasureText(text, platform::Font{"", 12, false, false}).width;
  });
  FavoritesBar& bar = *fav_bar_;
  FavBar.OnPaint = [&bar](platform::Graphics& g) { bar.Paint(g); };
  FavBar.OnMouseDown = [&bar](const platform::MouseEvent& e) { return bar.MouseDown(e.x, e.IsContextual()); };
  FavBar.OnMouseDrag = [&bar](const platform::MouseEvent& e) { bar.MouseDrag(e.x); };
  FavBar.OnMouseUp = [&bar](const platform::MouseEvent& e) { bar.MouseUp(e.x); };
  FavBar.OnMouseMove = [&bar](const platform::MouseEvent& e) { bar.MouseMove(e.x); };
  FavBar.OnMouseExit = [&bar] { bar.MouseExit(); };
}

void MainWindow::RefreshFavoritePages() {
  if (WindowClosed) return;
  for (const auto& t : Tabs) {
    BrowserTab* tab = t.get();
    if (!tab->HasView() || !IsOwnPage(tab->PageURL)) continue;
    if (Text::ContainsNoCase(tab->PageURL, "rezuvid_signets"))
      ShowBookmarksPage(tab);
    else if (Text::ContainsNoCase(tab->PageURL, "rezuvid_newtab.html"))
      ShowNewTabPage(tab);
  }
}

FavoriteCommands& MainWindow::Favorites() {
  if (!favorites_) {
    favorites_host_ = std::make_shared<WindowFavoritesHost>(*this);
    favorites_ = std::make_shared<FavoriteCommands>(*favorites_host_);
  }
  return *favorites_;
}

void MainWindow::ToggleFavorite() { Favorites().ToggleFavorite(); }
void MainWindow::EditFavorite(int row) { Favorites().EditFavorite(row); }
void MainWindow::DeleteFavoriteEntry(int row) { Favorites().DeleteFavoriteEntry(row); }
void MainWindow::RenameFavFolder(int row) { Favorites().RenameFavFolder(row); }
void MainWindow::NewFavFolder() { Favorites().NewFavFolder(); }
void MainWindow::OpenFolderInTabs(int row) { Favorites().OpenFolderInTabs(row); }
void MainWindow::ShowFavoritesMenu() { Favorites().ShowFavoritesMenu(); }
void MainWindow::ShowFavFolderMenu(int row) { Favorites().ShowFavFolderMenu(row); }
void MainWindow::ShowFavContextMenu(int row) { Favorites().ShowFavContextMenu(row); }
void MainWindow::RunPopupHit(const std::string& tag) { Favorites().RunPopupHit(tag); }

std::string MainWindow::WriteBookmarksPage() { return WriteBookmarksPageFor(""); }

std::string MainWindow::WriteBookmarksPageFor(const std::string& shown) {
  const std::string url = BookmarkPage::Write(BookmarkPage::FileNameFor(shown), BookmarkStartRename);
  BookmarkStartRename = -1;
  return url;
}

void MainWindow::ShowBookmarksPage(BrowserTab* tab) {
  if (!tab) return;
  const std::string url = WriteBookmarksPageFor(tab->PageURL);
  if (url.empty()) return;
  // The page keeps its open folders and scroll offset in its address.
  const std::string view = tab->HasView() ? BookmarkPage::ViewOf(tab->Web().URL()) : "";
  tab->PageTitle = Loc::T("Signets");
  tab->LoadURL(url + view);
}

void MainWindow::OpenBookmarksManager() {
  if (WindowClosed) return;
  for (std::size_t i = 0; i < Tabs.size(); ++i) {
    BrowserTab* tab = Tabs[i].get();
    if (!IsBookmarksTab(*tab)) continue;
    SelectTab(static_cast<int>(i));
    ShowBookmarksPage(tab);
    return;
  }
  const std::string url = WriteBookmarksPage();
  if (url.empty()) return;
  NewTab(url);
  if (BrowserTab* tab = CurrentTab()) tab->PageTitle = Loc::T("Signets");
}
