#include "favorites/favorites_store.h"

namespace Settings {

std::vector<std::string> FavTitles;
std::vector<std::string> FavURLs;
std::vector<std::string> FavFolders;

void LoadFavorites() {}

std::vector<int> RootEntries() {
  std::vector<int> rows;
  for (std::size_t i = 0; i < FavURLs.size(); ++i)
    if (i >= FavFolders.size() || FavFolders[i].empty()) rows.push_back(static_cast<int>(i));
  return rows;
}

}  // namespace Settings
