/*
 * Carries out what the user asks of the favorites from menus and dialogs: adding, editing,
 * renaming, deleting, moving and opening. A menu's choice comes back later as a tag, which goes
 * either to the window or to RunContextChoice. Rows are plain indexes that go stale when the store
 * changes, so after a dialog a row is found again by address or name, and the row choices of the
 * folder and context menus are dropped unless Shown finds the rows unchanged. Each change is made
 * in the store first and followed by one Save.
 */
#include "favorites_ui/favorite_commands.h"

#include <algorithm>

#include "cards/text_prompt_window.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "favorites/favorite_edit.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorite_edit_window.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "tabs/tab_list.h"

namespace {

bool IsRow(const FavoritesStore& favorites, int row) {
  return row >= 0 && row < static_cast<int>(favorites.URLs().size());
}

// Gives a copy, so that the text a caller keeps across a dialog or a change of the rows stays as
// it was.
std::string At(const std::vector<std::string>& list, int row) {
  const auto i = static_cast<std::size_t>(row);
  return row >= 0 && i < list.size() ? list[i] : std::string();
}

int FirstRowOf(const FavoritesStore& favorites, const std::string& url) { return favorites.URLIndex(url); }

// The rows as a menu showed them: a choice made after they changed (a sync,
// another window) would act on other rows than the ones the user saw.
struct Shown {
  // Copies the three lists whole, since the menu's callback outlives the call that showed the
  // menu. The store is held by pointer and must outlive the Shown.
  explicit Shown(const FavoritesStore& store)
      : favorites(&store), titles(store.Titles()), urls(store.URLs()), folders(store.Folders()) {}
  const FavoritesStore* favorites;
  std::vector<std::string> titles, urls, folders;
  bool Current() const {
    // The texts are compared over all rows, because one row added or moved anywhere can shift the
    // indexes a menu holds. A change that was undone meanwhile counts as current.
    return titles == favorites->Titles() && urls == favorites->URLs() && folders == favorites->Folders();
  }
};

std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                   const std::string& value) {
  return TextPromptWindow::Ask(title, prompt, value);
}

}  // namespace

void FavoriteCommands::ToggleFavorite() {
  const std::optional<std::string> page = host_.CurrentPage();
  if (!page || page->empty() || OwnPage::IsNewTab(*page)) return;
  // Letter case is ignored, and the first match is the one taken out. When an address is kept at
  // rows 3 and 7, one toggle removes row 3 and the page is still a favorite through the other.
  const int row = FirstRowOf(favorites_, *page);
  if (row < 0) {
    // The empty folder field puts the new favorite at the top level, as the last row.
    favorites_.Add(host_.CurrentTitle(), *page, "");
    host_.ShowStatus(Loc::T("Ajouté aux favoris"));
  } else {
    favorites_.RemoveEntry(row);
    host_.ShowStatus(Loc::T("Retiré des favoris"));
  }
  favorites_.Save();
  if (!window_.IsClosing()) window_.RefreshUI();
}

void FavoriteCommands::EditFavorite(int row) {
  if (!IsRow(favorites_, row)) return;
  if (favorites_.IsFolder(row)) {
    RenameFavFolder(row);
    return;
  }
  // The favorite is found again by its address once the dialog closed: the
  // rows may have changed meanwhile.
  const std::string former = At(favorites_.URLs(), row);
  FavoriteEditWindow dialog;
  dialog.Setup(At(favorites_.Titles(), row), former, At(favorites_.Folders(), row), favorites_.FolderNames());
  dialog.ShowModal();
  if (!dialog.Accepted) return;
  // Apply is given the former address rather than the row, which may by now be another favorite's.
  // Nothing is saved when it returns false.
  if (FavoriteEdit::Apply(favorites_, former, {dialog.ResultName, dialog.ResultURL, dialog.ResultFolder}))
    favorites_.Save();
}

void FavoriteCommands::DeleteFavoriteEntry(int row) {
  if (!IsRow(favorites_, row)) return;
  if (!favorites_.IsFolder(row)) {
    favorites_.RemoveEntry(row);
    favorites_.Save();
    return;
  }
  const std::string name = At(favorites_.Titles(), row);
  // The count decides whether to ask: an empty folder goes at once, like a single favorite, while
  // one with favorites needs a confirmation.
  const std::size_t count = favorites_.FolderChildren(name).size();
  if (count > 0) {
    const platform::dialogs::Question question{
        Loc::F("Supprimer le dossier « {1} » ?", {name}),
        Loc::F("Les {1} favoris qu'il contient seront aussi supprimés.", {std::to_string(count)}),
        {Loc::T("Supprimer"), Loc::T("Annuler")}};
    // The answer is the button's place in the list above, so 0 is the delete button and any other
    // answer leaves the folder alone.
    if (platform::dialogs::Ask(question) != 0) return;
    // The rows may have changed while the question was open: the folder is found again by its name.
    if (!IsRow(favorites_, row) || !favorites_.IsFolder(row) || At(favorites_.Titles(), row) != name)
      row = favorites_.FolderIndex(name);
    // FolderIndex gave -1: the folder was removed or renamed while the question was open, and
    // nothing is left to delete.
    if (row < 0) return;
  }
  // Takes the favorites along as they are at this moment, which may be more or fewer than the
  // count shown in the question.
  favorites_.RemoveEntry(row);
  favorites_.Save();
}

void FavoriteCommands::RenameFavFolder(int row) {
  if (!IsRow(favorites_, row) || !favorites_.IsFolder(row)) return;
  const std::string old_name = At(favorites_.Titles(), row);
  const std::optional<std::string> name =
      AskText(Loc::T("Renommer le dossier"), Loc::T("Nom du dossier :"), old_name);
  if (!name) return;
  // The index is kept if it still holds the folder of that name. If a row added above moved the
  // folder from 4 to 5, row 4 fails the test and the lookup by name gives 5.
  if (!IsRow(favorites_, row) || !favorites_.IsFolder(row) || At(favorites_.Titles(), row) != old_name)
    row = favorites_.FolderIndex(old_name);
  if (row < 0) return;
  // The store makes the name unique, so the folder may end up as "Name 2" when another folder
  // already has the name typed.
  favorites_.RenameFolder(row, *name);
  favorites_.Save();
}

void FavoriteCommands::NewFavFolder() {
  const std::optional<std::string> name =
      AskText(Loc::T("Nouveau dossier"), Loc::T("Nom du dossier de favoris :"), Loc::T("Nouveau dossier"));
  if (!name) return;
  favorites_.AddFolder(*name);
  favorites_.Save();
}

void FavoriteCommands::OpenFolderInTabs(int row) {
  if (!IsRow(favorites_, row) || !favorites_.IsFolder(row)) return;
  // The addresses first: opening a tab may change the rows (a page command, a sync).
  std::vector<std::string> urls;
  // Addresses that cannot be opened are left out here, so they don't use up places among the tabs
  // opened awake below.
  for (int child : favorites_.FolderChildren(At(favorites_.Titles(), row)))
    if (FavAddress::CanOpen(At(favorites_.URLs(), child))) urls.push_back(At(favorites_.URLs(), child));
  // Each live tab is a web process: past the bound, as a restored session
  // does, the tabs wait asleep until selected.
  for (std::size_t i = 0; i < urls.size(); ++i) {
    // Asked before each tab, not once, so that the loop stops as soon as the window starts
    // closing.
    if (window_.IsClosing()) return;
    if (i < TabList::kMostAwakeOpened)
      window_.NewTab(urls[i]);
    else
      host_.NewTabAsleep(urls[i]);
  }
}

const std::vector<platform::popup::Item>& FavoriteCommands::FavoritesMenuItems() {
  FavoritesMenu::Page page;
  const std::optional<std::string> url = host_.CurrentPage();
  // can_add also guards the next line: url is read there only when it holds a page.
  page.can_add = url && !url->empty() && !OwnPage::IsNewTab(*url);
  page.is_favorite = page.can_add && FirstRowOf(favorites_, *url) >= 0;
  return FavoritesMenuItems(page);
}

const std::vector<platform::popup::Item>& FavoriteCommands::FavoritesMenuItems(const FavoritesMenu::Page& page) {
  return menu_.For(page);
}

void FavoriteCommands::ShowFavoritesMenu() {
  host_.PopUp(false, FavoritesMenuItems(), [this](const std::string& tag) { RunPopupHit(tag); });
}

void FavoriteCommands::ShowFavFolderMenu(int row) {
  if (!IsRow(favorites_, row) || !favorites_.IsFolder(row)) return;
  // The callback carries its own copy of the rows. The tag that opens a whole folder names it by
  // row index, so it is obeyed only while the rows are the ones shown.
  host_.PopUp(true, FavoritesMenu::FolderMenu(favorites_, row),
              [this, shown = Shown(favorites_)](const std::string& tag) {
                if (const std::optional<int> folder = FavoritesMenu::OpenAllRow(tag)) {
                  if (shown.Current()) OpenFolderInTabs(*folder);
                  return;
                }
                RunPopupHit(tag);
              });
}

void FavoriteCommands::PopUpAtBar(const std::vector<platform::popup::Item>& items) {
  host_.PopUp(true, items, [this](const std::string& tag) { RunPopupHit(tag); });
}

void FavoriteCommands::RunPopupHit(const std::string& tag) {
  if (tag.empty() || window_.IsClosing()) return;
  window_.HandleMenu(tag);
}

void FavoriteCommands::ShowFavContextMenu(int row) {
  if (!IsRow(favorites_, row)) return;
  // The bar's order as the menu shows it; the moves use it after the choice.
  const std::vector<int> top = favorites_.RootEntries();
  host_.PopUp(true, FavoritesMenu::ContextMenu(favorites_, row),
              [this, row, top, shown = Shown(favorites_)](const std::string& tag) {
                // With the rows unchanged, row and every index in top still mean what they meant
                // when the menu opened, so RunContextChoice can use them without looking anything
                // up again.
                if (tag.empty() || window_.IsClosing() || !shown.Current()) return;
                RunContextChoice(row, top, tag);
              });
}

// Matches the tag in lower case; a tag that is none of these does nothing. Position p is the row's
// place among the top-level entries, not its index in the store, and stays -1 for a favorite
// inside a folder, which left and right therefore refuse.
void FavoriteCommands::RunContextChoice(int row, const std::vector<int>& top, const std::string& tag) {
  const std::string url = At(favorites_.URLs(), row);
  const auto found = std::find(top.begin(), top.end(), row);
  const int p = found == top.end() ? -1 : static_cast<int>(found - top.begin());
  const int n = static_cast<int>(top.size());
  const std::string name = Text::LowerAscii(tag);
  if (name == "open" || name == "newtab") {
    if (!FavAddress::CanOpen(url)) return;
    if (name == "open")
      window_.NavigateTo(url);
    else
      window_.NewTab(url);
  } else if (name == "openall") {
    OpenFolderInTabs(row);
  } else if (name == "copy") {
    platform::clipboard::SetText(url);
  } else if (name == "left") {
    // Covers both the first entry, which has nothing to its left, and p of -1.
    if (p < 1) return;
    // The neighbor comes from top, since a folder's favorites may lie between two entries of the
    // bar. With top {0, 3, 5} and row 3, p is 1: left moves it before row 0, right after row 5.
    favorites_.Move(row, top[static_cast<std::size_t>(p - 1)], "before");
    favorites_.Save();
  } else if (name == "right") {
    // The last entry has p equal to n - 1 and no neighbor to go after; reading p + 1 would run
    // past the end of top.
    if (p < 0 || p >= n - 1) return;
    favorites_.Move(row, top[static_cast<std::size_t>(p + 1)], "after");
    favorites_.Save();
  } else if (name == "delete") {
    // Asks before deleting a folder with favorites and saves by itself, so no Save follows here;
    // editing and making a folder do their own saving too.
    DeleteFavoriteEntry(row);
  } else if (name == "edit") {
    EditFavorite(row);
  } else if (name == "newfolder") {
    NewFavFolder();
  } else if (name == "manage") {
    host_.OpenBookmarksManager();
  } else if (name == "hide") {
    window_.HandleMenu("togglefavbar");
  }
}
