#include "favorites/favorites_store.h"

namespace Settings {

std::vector<std::string> FavTitles;
std::vector<std::string> FavURLs;
std::vector<std::string> FavFolders;

void LoadFavorites() {}

}  // namespace Settings
