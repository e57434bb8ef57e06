#include "favorites/favorites_store.h"

#include <cstdint>

#include "core/list_files.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "sync/fav_sync.h"

namespace Settings {

std::vector<std::string> FavTitles;
std::vector<std::string> FavURLs;
std::vector<std::string> FavFolders;

namespace {

// The address list counts the rows; the other two may run short when code
// outside the store filled them unevenly.
int RowCount() { return static_cast<int>(FavURLs.size()); }

const std::string& Field(const std::vector<std::string>& list, int row) {
  static const std::string kNone;
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)]
                                                                 : kNone;
}

void MakeEven() {
  FavTitles.resize(FavURLs.size());
  FavFolders.resize(FavURLs.size());
}

bool Valid(int row) { return row >= 0 && row < RowCount(); }

bool WriteFavorites() {
  std::string text;
  for (int i = 0; i < RowCount(); ++i) {
    text += Clean(Field(FavTitles, i));
    text += '\t';
    text += Clean(Field(FavURLs, i));
    text += '\t';
    text += Clean(Field(FavFolders, i));
    text += '\n';
  }
  return WriteDataFileOffLoop(kFavoritesFile, std::move(text));
}

// Puts the row at `at` (appended past the end) in all three lists.
void InsertRow(int at, std::string title, std::string url, std::string folder) {
  MakeEven();
  if (at >= RowCount()) {
    AddFavorite(title, url, folder);
    return;
  }
  const auto pos = static_cast<std::ptrdiff_t>(at);
  FavTitles.insert(FavTitles.begin() + pos, std::move(title));
  FavURLs.insert(FavURLs.begin() + pos, std::move(url));
  FavFolders.insert(FavFolders.begin() + pos, std::move(folder));
}

}  // namespace

void RemoveRow(int row) {
  MakeEven();
  const auto at = static_cast<std::ptrdiff_t>(row);
  FavTitles.erase(FavTitles.begin() + at);
  FavURLs.erase(FavURLs.begin() + at);
  FavFolders.erase(FavFolders.begin() + at);
}

void LoadFavorites() {
  FavTitles.clear();
  FavURLs.clear();
  FavFolders.clear();
  const auto text = ReadDataFile(kFavoritesFile);
  if (!text) return;
  for (const std::string& line : Text::Lines(*text)) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 2) continue;
    FavTitles.push_back(fields[0]);
    FavURLs.push_back(fields[1]);
    FavFolders.push_back(fields.size() > 2 ? fields[2] : std::string());
  }
  RepairFavorites();
}

void RepairFavorites() {
  MakeEven();
  for (std::size_t i = 0; i < FavURLs.size(); ++i) {
    std::string& url = FavURLs[i];
    if (!url.empty() && url.find("://") == std::string::npos && !Text::StartsWithNoCase(url, "about:") &&
        !Text::StartsWithNoCase(url, "file:"))
      url = FavAddress::Completed(url);
    if (!FavFolders[i].empty() && FolderIndex(FavFolders[i]) < 0) FavFolders[i].clear();
  }
}

bool SaveFavorites() {
  // Nothing is told of rows that were refused a write: the sync would carry
  // them off and the windows show what the next start does not find.
  if (!WriteFavorites()) return false;
  FavSync::Cycle().Changed();
  NotifyFavoritesChanged();
  return true;
}

bool ReplaceFavorites(const std::vector<std::string>& titles, const std::vector<std::string>& urls,
                      const std::vector<std::string>& folders) {
  // Counted by the addresses; copies first, since the lists given may be the store's own.
  std::vector<std::string> new_titles = titles, new_folders = folders;
  FavURLs = urls;
  new_titles.resize(urls.size());
  new_folders.resize(urls.size());
  FavTitles = std::move(new_titles);
  FavFolders = std::move(new_folders);
  RepairFavorites();
  if (!WriteFavorites()) return false;
  NotifyFavoritesChanged();
  return true;
}

void ClearFavorites() {
  FavTitles.clear();
  FavURLs.clear();
  FavFolders.clear();
}

std::string RowKey(int row) {
  if (row < 0 || row >= RowCount()) return "";
  // FNV-1a over the three fields, each ended by a byte no field holds.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string* field : {&Field(FavTitles, row), &Field(FavURLs, row), &Field(FavFolders, row)}) {
    for (unsigned char c : *field) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xFFu) * 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return key;
}

bool RowKeyIs(int row, const std::string& key) { return !key.empty() && RowKey(row) == key; }

bool IsFolder(int row) { return Field(FavURLs, row).empty(); }

int FolderIndex(const std::string& name) {
  for (int i = 0; i < RowCount(); ++i)
    if (IsFolder(i) && Text::EqualsNoCase(Field(FavTitles, i), name)) return i;
  return -1;
}

std::vector<int> RootEntries() {
  std::vector<int> rows;
  for (int i = 0; i < RowCount(); ++i)
    if (Field(FavFolders, i).empty()) rows.push_back(i);
  return rows;
}

std::vector<int> FolderChildren(const std::string& name) {
  std::vector<int> rows;
  if (name.empty()) return rows;
  for (int i = 0; i < RowCount(); ++i)
    if (!IsFolder(i) && Text::EqualsNoCase(Field(FavFolders, i), name)) rows.push_back(i);
  return rows;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (int i = 0; i < RowCount(); ++i)
    if (IsFolder(i)) names.push_back(Field(FavTitles, i));
  return names;
}

std::string UniqueFolderName(const std::string& name, int ignore) {
  std::string base = Clean(name);
  if (base.empty()) base = Loc::T("Nouveau dossier");
  std::string candidate = base;
  for (int n = 2;; ++n) {
    const int taken = FolderIndex(candidate);
    if (taken < 0 || taken == ignore) return candidate;
    candidate = base + " " + std::to_string(n);
  }
}

int AddFolder(const std::string& name) {
  AddFavorite(UniqueFolderName(name), "", "");
  return RowCount() - 1;
}

void AddFavorite(const std::string& title, const std::string& url, const std::string& folder) {
  MakeEven();
  FavTitles.push_back(title);
  FavURLs.push_back(url);
  FavFolders.push_back(folder);
}

void RenameFolder(int row, const std::string& name) {
  if (!Valid(row) || !IsFolder(row)) return;
  MakeEven();
  const std::string old_name = FavTitles[static_cast<std::size_t>(row)];
  const std::string new_name = UniqueFolderName(name, row);
  for (std::string& folder : FavFolders)
    if (Text::EqualsNoCase(folder, old_name)) folder = new_name;
  FavTitles[static_cast<std::size_t>(row)] = new_name;
}

void RemoveEntry(int row) {
  if (!Valid(row)) return;
  const std::string name = Field(FavTitles, row);
  const bool folder = IsFolder(row);
  // From the end, so that the indexes still to look at stay valid.
  for (int j = RowCount() - 1; j >= 0; --j)
    if (j == row || (folder && Text::EqualsNoCase(Field(FavFolders, j), name))) RemoveRow(j);
}

void MoveFavorite(int from, int to, const std::string& mode) {
  if (!Valid(from)) return;
  MakeEven();
  const auto at = static_cast<std::size_t>(from);
  const std::string title = FavTitles[at], url = FavURLs[at];
  const bool favorite = !url.empty();
  if (Text::EqualsNoCase(mode, "rootend")) {
    RemoveRow(from);
    AddFavorite(title, url, "");
    return;
  }
  if (!Valid(to)) return;
  if (Text::EqualsNoCase(mode, "into")) {
    if (!favorite || !IsFolder(to)) return;
    const std::string folder = FavTitles[static_cast<std::size_t>(to)];
    RemoveRow(from);
    AddFavorite(title, url, folder);
    return;
  }
  if (from == to) return;
  // The neighbour's folder, read before anything moves; a folder stays at the top level.
  const std::string folder = favorite ? FavFolders[static_cast<std::size_t>(to)] : std::string();
  int target = to + (Text::EqualsNoCase(mode, "after") ? 1 : 0);
  RemoveRow(from);
  if (from < target) --target;
  InsertRow(target, title, url, folder);
}

}  // namespace Settings
