#include "favorites/favorites_store.h"

#include <cstdint>

#include "core/list_files.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "sync/fav_sync.h"

namespace {

const std::string& Field(const std::vector<std::string>& list, int row) {
  static const std::string kNone;
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)]
                                                                 : kNone;
}

}  // namespace

const std::string& FavoritesStore::Title(int row) const { return Field(titles_, row); }
const std::string& FavoritesStore::URL(int row) const { return Field(urls_, row); }
const std::string& FavoritesStore::Folder(int row) const { return Field(folders_, row); }

void FavoritesStore::SetRows(std::vector<std::string> titles, std::vector<std::string> urls,
                             std::vector<std::string> folders) {
  titles.resize(urls.size());
  folders.resize(urls.size());
  titles_ = std::move(titles);
  urls_ = std::move(urls);
  folders_ = std::move(folders);
}

void FavoritesStore::SetTitle(int row, std::string title) {
  if (IsRow(row)) titles_[static_cast<std::size_t>(row)] = std::move(title);
}

void FavoritesStore::SetURL(int row, std::string url) {
  if (IsRow(row)) urls_[static_cast<std::size_t>(row)] = std::move(url);
}

void FavoritesStore::SetFolder(int row, std::string folder) {
  if (IsRow(row)) folders_[static_cast<std::size_t>(row)] = std::move(folder);
}

bool FavoritesStore::Write() const {
  // The browser's file, which a web app (with no command that changes the
  // favorites) only reads: its copy would write over the browser's changes.
  if (Settings::InWebAppProcess()) return true;
  std::string text;
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    text += Settings::Clean(titles_[i]);
    text += '\t';
    text += Settings::Clean(urls_[i]);
    text += '\t';
    text += Settings::Clean(folders_[i]);
    text += '\n';
  }
  return Settings::WriteDataFileOffLoop(kFavoritesFile, std::move(text));
}

void FavoritesStore::InsertRow(int at, std::string title, std::string url, std::string folder) {
  if (!IsRow(at)) {
    Add(title, url, folder);
    return;
  }
  const auto pos = static_cast<std::ptrdiff_t>(at);
  titles_.insert(titles_.begin() + pos, std::move(title));
  urls_.insert(urls_.begin() + pos, std::move(url));
  folders_.insert(folders_.begin() + pos, std::move(folder));
}

void FavoritesStore::RemoveRow(int row) {
  const auto at = static_cast<std::ptrdiff_t>(row);
  titles_.erase(titles_.begin() + at);
  urls_.erase(urls_.begin() + at);
  folders_.erase(folders_.begin() + at);
}

void FavoritesStore::Load() {
  Clear();
  const auto text = Settings::ReadDataFile(kFavoritesFile);
  if (!text) return;
  for (const std::string& line : Text::Lines(*text)) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 2) continue;
    titles_.push_back(fields[0]);
    urls_.push_back(fields[1]);
    folders_.push_back(fields.size() > 2 ? fields[2] : std::string());
  }
  Repair();
}

void FavoritesStore::Repair() {
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    std::string& url = urls_[i];
    if (!url.empty() && url.find("://") == std::string::npos && !Text::StartsWithNoCase(url, "about:") &&
        !Text::StartsWithNoCase(url, "file:"))
      url = FavAddress::Completed(url);
    if (!folders_[i].empty() && FolderIndex(folders_[i]) < 0) folders_[i].clear();
  }
}

bool FavoritesStore::Save() {
  // Nothing is told of rows that were refused a write: the sync would carry
  // them off and the windows show what the next start does not find.
  if (!Write()) return false;
  FavSync::Cycle().Changed();
  Settings::NotifyFavoritesChanged();
  return true;
}

bool FavoritesStore::Replace(const std::vector<std::string>& titles, const std::vector<std::string>& urls,
                             const std::vector<std::string>& folders) {
  // Copies first, since the lists given may be the store's own.
  SetRows(titles, urls, folders);
  Repair();
  if (!Write()) return false;
  Settings::NotifyFavoritesChanged();
  return true;
}

void FavoritesStore::Clear() {
  titles_.clear();
  urls_.clear();
  folders_.clear();
}

std::string FavoritesStore::RowKey(int row) const {
  if (!IsRow(row)) return "";
  // FNV-1a over the three fields, each ended by a byte no field holds.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string* field : {&Title(row), &URL(row), &Folder(row)}) {
    for (unsigned char c : *field) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xFFu) * 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return key;
}

bool FavoritesStore::RowKeyIs(int row, const std::string& key) const { return !key.empty() && RowKey(row) == key; }

bool FavoritesStore::IsFolder(int row) const { return URL(row).empty(); }

int FavoritesStore::FolderIndex(const std::string& name) const {
  for (int i = 0; IsRow(i); ++i)
    if (IsFolder(i) && Text::EqualsNoCase(Title(i), name)) return i;
  return -1;
}

std::vector<int> FavoritesStore::RootEntries() const {
  std::vector<int> rows;
  for (int i = 0; IsRow(i); ++i)
    if (Folder(i).empty()) rows.push_back(i);
  return rows;
}

std::vector<int> FavoritesStore::FolderChildren(const std::string& name) const {
  std::vector<int> rows;
  if (name.empty()) return rows;
  for (int i = 0; IsRow(i); ++i)
    if (!IsFolder(i) && Text::EqualsNoCase(Folder(i), name)) rows.push_back(i);
  return rows;
}

std::vector<std::string> FavoritesStore::FolderNames() const {
  std::vector<std::string> names;
  for (int i = 0; IsRow(i); ++i)
    if (IsFolder(i)) names.push_back(Title(i));
  return names;
}

std::string FavoritesStore::UniqueFolderName(const std::string& name, int ignore) const {
  std::string base = Settings::Clean(name);
  if (base.empty()) base = Loc::T("Nouveau dossier");
  std::string candidate = base;
  for (int n = 2;; ++n) {
    const int taken = FolderIndex(candidate);
    if (taken < 0 || taken == ignore) return candidate;
    candidate = base + " " + std::to_string(n);
  }
}

int FavoritesStore::AddFolder(const std::string& name) {
  Add(UniqueFolderName(name), "", "");
  return static_cast<int>(Count()) - 1;
}

void FavoritesStore::Add(const std::string& title, const std::string& url, const std::string& folder) {
  titles_.push_back(title);
  urls_.push_back(url);
  folders_.push_back(folder);
}

void FavoritesStore::RenameFolder(int row, const std::string& name) {
  if (!IsRow(row) || !IsFolder(row)) return;
  const std::string old_name = Title(row);
  const std::string new_name = UniqueFolderName(name, row);
  for (std::string& folder : folders_)
    if (Text::EqualsNoCase(folder, old_name)) folder = new_name;
  titles_[static_cast<std::size_t>(row)] = new_name;
}

void FavoritesStore::RemoveEntry(int row) {
  if (!IsRow(row)) return;
  const std::string name = Title(row);
  const bool folder = IsFolder(row);
  // From the end, so that the indexes still to look at stay valid.
  for (int j = static_cast<int>(Count()) - 1; j >= 0; --j)
    if (j == row || (folder && Text::EqualsNoCase(Folder(j), name))) RemoveRow(j);
}

void FavoritesStore::Move(int from, int to, const std::string& mode) {
  if (!IsRow(from)) return;
  const std::string title = Title(from), url = URL(from);
  const bool favorite = !url.empty();
  if (Text::EqualsNoCase(mode, "rootend")) {
    RemoveRow(from);
    Add(title, url, "");
    return;
  }
  if (!IsRow(to)) return;
  if (Text::EqualsNoCase(mode, "into")) {
    if (!favorite || !IsFolder(to)) return;
    const std::string folder = Title(to);
    RemoveRow(from);
    Add(title, url, folder);
    return;
  }
  if (from == to) return;
  // The neighbour's folder, read before anything moves; a folder stays at the top level.
  const std::string folder = favorite ? Folder(to) : std::string();
  int target = to + (Text::EqualsNoCase(mode, "after") ? 1 : 0);
  RemoveRow(from);
  if (from < target) --target;
  InsertRow(target, title, url, folder);
}
