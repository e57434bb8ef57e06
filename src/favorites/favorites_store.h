#pragma once
// The favorites: one ordered list of rows (title, address, folder) kept as
// three parallel lists of equal length. A row with an empty address is a
// folder named by its title; a favorite names its folder in its folder field,
// empty at the top level. Folders exist only at the top level. Names and
// addresses compare ignoring letter case. The changing operations never save:
// the caller makes its changes, then calls SaveFavorites once.

#include <string>
#include <vector>

namespace Settings {

extern std::vector<std::string> FavTitles;
extern std::vector<std::string> FavURLs;
extern std::vector<std::string> FavFolders;

// The favorites file of the data folder: "title TAB address TAB folder" lines.
inline constexpr const char* kFavoritesFile = "favoris.txt";

// Empties the rows, reads them from the favorites file and repairs them. A
// missing file gives no rows; a line with fewer than two fields is skipped.
void LoadFavorites();
// Gives a scheme to addresses without one ("http://" for this machine, else
// "https://"; not to about: and file: addresses) and moves favorites of
// folders that do not exist to the top level.
void RepairFavorites();
// Saves the rows as they are now: the favorites file is written whole (fields
// cleaned) off the interface thread, so that its flush to disk never holds up
// the windows (Settings::FlushDataFileWrites waits for it); then tells the
// favorites sync and has every open main window refresh its favorites. False,
// telling nobody, when the write was refused at once; a write that fails
// later goes to the error log.
bool SaveFavorites();
// The sync's merge: the rows become the given ones (counted by urls; the
// others padded), repaired, written and shown in every window, without
// telling the sync. False when the file could not be written.
bool ReplaceFavorites(const std::vector<std::string>& titles, const std::vector<std::string>& urls,
                      const std::vector<std::string>& folders);
// Empties the rows; writes nothing and tells nobody.
void ClearFavorites();

// What a page listing the rows names a row by, beside its index: a short
// digest of its title, address and folder. A command carrying an index and the
// key of the row it meant acts only while that row is still there unchanged.
// Empty outside the rows.
std::string RowKey(int row);
// Whether row is inside the rows and key is its RowKey.
bool RowKeyIs(int row, const std::string& key);

// Whether row is a folder row; row must be a valid index.
bool IsFolder(int row);
// The first folder row of that name; -1 when there is none.
int FolderIndex(const std::string& name);
// The top-level rows, in list order: folders and the favorites of no folder
// (the rows whose folder field is empty).
std::vector<int> RootEntries();
// The favorites of that folder in list order; none for the empty name.
std::vector<int> FolderChildren(const std::string& name);
// The names of all folder rows, in list order.
std::vector<std::string> FolderNames();

// The name cleaned ("Nouveau dossier" when blank), made unique among the
// folders other than row `ignore` by " 2", " 3"... (-1: ignore none).
std::string UniqueFolderName(const std::string& name, int ignore = -1);
// Appends a folder row under a unique name; its index.
int AddFolder(const std::string& name);
// Appends a row as given, nothing cleaned.
void AddFavorite(const std::string& title, const std::string& url, const std::string& folder);
// Gives a folder row a unique name; its favorites follow. Nothing for an
// index outside the rows or a favorite row.
void RenameFolder(int row, const std::string& name);
// Removes that one row; row must be a valid index.
void RemoveRow(int row);
// Removes a favorite row, or a folder row with its favorites. Nothing for an
// index outside the rows.
void RemoveEntry(int row);
// Moves row `from` by mode (letter case ignored): "rootend" to the end of the
// list at the top level (`to` unused); "into" the folder row `to`, as its
// last favorite (favorites only); "after" just after row `to`, any other word
// just before it, taking that row's folder (a folder row stays at the top
// level). Nothing when a needed index is outside the rows or the move is refused.
void MoveFavorite(int from, int to, const std::string& mode);

}  // namespace Settings
