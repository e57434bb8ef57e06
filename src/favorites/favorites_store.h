#pragma once
// The favorites rows of the settings store: title, address and folder.

#include <string>
#include <vector>

namespace Settings {

extern std::vector<std::string> FavTitles;
extern std::vector<std::string> FavURLs;
extern std::vector<std::string> FavFolders;

// Fills the rows from "favoris.txt".
void LoadFavorites();
// The top-level rows, in list order: folders and the favorites of no folder
// (the rows whose folder field is empty).
std::vector<int> RootEntries();

}  // namespace Settings
