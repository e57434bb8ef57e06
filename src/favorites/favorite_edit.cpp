/*
 * Turns the dialog's answers into a Result, then finds the row by its former address, since row
 * numbers may shift meanwhile.
 */
#include "favorites/favorite_edit.h"

#include "core/text.h"
#include "favorites/fav_address.h"
#include "favorites/favorites_store.h"

namespace FavoriteEdit {

std::optional<Result> Accept(const std::string& name, const std::string& url, const std::string& folder) {
  Result r;
  r.url = Text::Trim(url);
  // Tested before completing, which would make a blank address a non-empty bare scheme.
  if (r.url.empty()) return std::nullopt;
  r.url = FavAddress::Completed(r.url);
  r.name = Text::Trim(name);
  if (r.name.empty()) r.name = r.url;
  r.folder = folder;
  return r;
}

bool Apply(FavoritesStore& favorites, const std::string& former, const Result& result) {
  if (former.empty()) return false;  // folder rows have no address
  for (int row = 0; favorites.IsRow(row); ++row) {
    if (!Text::EqualsNoCase(favorites.URL(row), former)) continue;
    favorites.SetTitle(row, result.name);
    favorites.SetURL(row, result.url);
    // The new title and address go first, so that a moved row carries them.
    if (Text::EqualsNoCase(favorites.Folder(row), result.folder)) return true;
    // A folder name without a row gives -1, and Move then leaves the row in its old folder.
    if (result.folder.empty())
      favorites.Move(row, -1, "rootend");
    else
      favorites.Move(row, favorites.FolderIndex(result.folder), "into");
    // Move takes the row out and adds it at the end, so `row` may now be another favorite.
    return true;
  }
  return false;
}

}  // namespace FavoriteEdit
