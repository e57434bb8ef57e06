#include "favorites/favorite_edit.h"

#include "core/text.h"
#include "favorites/fav_address.h"
#include "favorites/favorites_store.h"

namespace FavoriteEdit {

std::optional<Result> Accept(const std::string& name, const std::string& url, const std::string& folder) {
  Result r;
  r.url = Text::Trim(url);
  if (r.url.empty()) return std::nullopt;
  r.url = FavAddress::Completed(r.url);
  r.name = Text::Trim(name);
  if (r.name.empty()) r.name = r.url;
  r.folder = folder;
  return r;
}

bool Apply(const std::string& former, const Result& result) {
  if (former.empty()) return false;  // folder rows have no address
  for (std::size_t i = 0; i < Settings::FavURLs.size(); ++i) {
    if (!Text::EqualsNoCase(Settings::FavURLs[i], former)) continue;
    Settings::FavTitles.resize(Settings::FavURLs.size());
    Settings::FavFolders.resize(Settings::FavURLs.size());
    Settings::FavTitles[i] = result.name;
    Settings::FavURLs[i] = result.url;
    // The new title and address go first, so that a moved row carries them.
    const int row = static_cast<int>(i);
    if (Text::EqualsNoCase(Settings::FavFolders[i], result.folder)) return true;
    if (result.folder.empty())
      Settings::MoveFavorite(row, -1, "rootend");
    else
      Settings::MoveFavorite(row, Settings::FolderIndex(result.folder), "into");
    return true;
  }
  return false;
}

}  // namespace FavoriteEdit
