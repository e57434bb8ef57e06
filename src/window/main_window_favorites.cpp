// The favorites commands of the window: the star's toggle, the favorite and
// folder prompts, and the bookmarks page in a tab.
#include <optional>
#include <string>

#include "commands/app_commands.h"
#include "core/loc.h"
#include "core/text.h"
#include "favorites/bookmark_page.h"
#include "favorites/favorite_edit.h"
#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

bool IsRow(int row) { return row >= 0 && row < static_cast<int>(Settings::FavURLs.size()); }

std::string TitleOf(int row) {
  return static_cast<std::size_t>(row) < Settings::FavTitles.size()
             ? Settings::FavTitles[static_cast<std::size_t>(row)]
             : std::string();
}

bool IsBookmarksTab(const BrowserTab& tab) {
  return MainWindow::IsOwnPage(tab.PageURL) && Text::ContainsNoCase(tab.PageURL, "rezuvid_signets");
}

}  // namespace

std::optional<std::string> MainWindow::AskFavoriteText(const std::string& title, const std::string& prompt,
                                                       const std::string& value) {
  platform::dialogs::TextPrompt p{title, prompt, value};
  p.cancel = Loc::T("Annuler");
  return platform::dialogs::AskText(p, this);
}

void MainWindow::ToggleFavorite() {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;
  const std::string url = tab->PageURL;
  if (url.empty() || IsNewTab(url)) return;
  const int row = AppCommands::FavoriteRowOf(url);
  if (row < 0) {
    Settings::AddFavorite(TabTitle(tab), url, "");
    ShowStatus(Loc::T("Ajouté aux favoris"));
  } else {
    Settings::RemoveEntry(row);
    ShowStatus(Loc::T("Retiré des favoris"));
  }
  Settings::SaveFavorites();
  if (!WindowClosed) RefreshUI();
}

void MainWindow::EditFavorite(int row) {
  if (!IsRow(row)) return;
  if (Settings::IsFolder(row)) {
    RenameFavFolder(row);
    return;
  }
  // The favorite is found again by its address once the prompts are answered:
  // the rows may have changed meanwhile.
  const std::string former = Settings::FavURLs[static_cast<std::size_t>(row)];
  const std::string title = Loc::T("Modifier le favori");
  const std::optional<std::string> name = AskFavoriteText(title, Loc::T("Nom"), TitleOf(row));
  if (!name) return;
  std::string typed = former;
  std::optional<FavoriteEdit::Result> result;
  while (!result) {  // a blank address is refused: asked again
    const std::optional<std::string> url = AskFavoriteText(title, Loc::T("Adresse"), typed);
    if (!url) return;
    typed = *url;
    result = FavoriteEdit::Accept(*name, typed);
  }
  if (FavoriteEdit::Apply(former, *result)) Settings::SaveFavorites();
}

void MainWindow::RenameFavFolder(int row) {
  if (!IsRow(row) || !Settings::IsFolder(row)) return;
  const std::string old_name = TitleOf(row);
  const std::optional<std::string> name =
      AskFavoriteText(Loc::T("Renommer le dossier"), Loc::T("Nom du dossier :"), old_name);
  if (!name || Text::Trim(*name).empty()) return;
  // The rows may have changed while the prompt was open: find the folder again.
  if (!IsRow(row) || !Settings::IsFolder(row) || TitleOf(row) != old_name)
    row = Settings::FolderIndex(old_name);
  if (row < 0) return;
  Settings::RenameFolder(row, Text::Trim(*name));
  Settings::SaveFavorites();
}

void MainWindow::NewFavFolder() {
  const std::optional<std::string> name = AskFavoriteText(
      Loc::T("Nouveau dossier"), Loc::T("Nom du dossier de favoris :"), Loc::T("Nouveau dossier"));
  if (!name || Text::Trim(*name).empty()) return;
  Settings::AddFolder(Text::Trim(*name));
  Settings::SaveFavorites();
}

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
