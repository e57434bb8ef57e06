// The favorites on this window: the commands of favorites/ served by the
// window, and the bookmarks page in a tab.
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/text.h"
#include "favorites/bookmark_page.h"
#include "favorites/favorite_commands.h"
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

namespace {

bool IsBookmarksTab(const BrowserTab& tab) {
  return MainWindow::IsOwnPage(tab.PageURL) && Text::ContainsNoCase(tab.PageURL, "rezuvid_signets");
}

}  // namespace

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

std::string MainWindow::WriteBookmarksPage() {
  const std::string url = BookmarkPage::Write(BookmarkStartRename);
  BookmarkStartRename = -1;
  return url;
}

void MainWindow::ShowBookmarksPage(BrowserTab* tab) {
  if (!tab) return;
  const std::string url = WriteBookmarksPage();
  if (url.empty()) return;
  tab->PageTitle = Loc::T("Signets");
  tab->LoadURL(url);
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
