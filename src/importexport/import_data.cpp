#include "importexport/import_data.h"

#include <algorithm>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "importexport/importer.h"
#include "platform/files.h"
#include "platform/text_case.h"
#include "tab/favicons.h"

namespace {

bool IsWebAddress(const std::string& url) {
  return Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
}

// Two texts that are equal ignoring letter case have the same key.
std::string Key(const std::string& text) { return platform::text::CaseFold(text); }

// The store's folder names and addresses by their keys, kept up to date while
// rows are added, so that a merge is linear in the rows whatever their number.
struct StoreKeys {
  std::unordered_set<std::string> folders, addresses;

  StoreKeys() {
    for (std::size_t i = 0; i < Settings::FavTitles.size(); ++i) {
      if (Settings::FavURLs[i].empty())
        folders.insert(Key(Settings::FavTitles[i]));
      else
        addresses.insert(Key(Settings::FavURLs[i]));
    }
  }
  bool HasFolder(const std::string& name) const { return folders.count(Key(name)) > 0; }
  bool IsFavorite(const std::string& url) const { return addresses.count(Key(url)) > 0; }

  void AddRow(const std::string& title, const std::string& url, const std::string& folder) {
    Settings::FavTitles.push_back(title);
    Settings::FavURLs.push_back(url);
    Settings::FavFolders.push_back(folder);
    if (url.empty())
      folders.insert(Key(title));
    else
      addresses.insert(Key(url));
  }
};

}  // namespace

void ImportData::AddBm(const std::string& title, const std::string& url, const std::string& folder) {
  const std::string address = Text::Trim(url);
  if (!IsWebAddress(address)) return;
  std::string name = Settings::Clean(title);
  if (name.empty()) name = address;
  const std::string folder_name = Settings::Clean(folder);
  if (!folder_name.empty()) AddFolder(folder_name);
  BmTitles.push_back(name);
  BmURLs.push_back(address);
  BmFolders.push_back(folder_name);
}

void ImportData::AddFolder(const std::string& name) {
  const std::string clean = Settings::Clean(name);
  if (clean.empty()) return;
  Importer::AddWork(1);
  if (!folder_keys_.insert(Key(clean)).second) return;
  FolderNames.push_back(clean);
}

namespace Importer {

Counts Apply(const ImportData& data, bool favorites) {
  CleanupTemp();
  Counts counts;
  if (!favorites) return counts;
  // The three rows must stay parallel whatever the store held before.
  const std::size_t rows =
      std::max({Settings::FavTitles.size(), Settings::FavURLs.size(), Settings::FavFolders.size()});
  Settings::FavTitles.resize(rows);
  Settings::FavURLs.resize(rows);
  Settings::FavFolders.resize(rows);
  StoreKeys store;
  for (const std::string& name : data.FolderNames) {
    if (store.HasFolder(name)) continue;
    store.AddRow(name, "", "");
    ++counts.folders_created;
  }
  for (std::size_t k = 0; k < data.BmURLs.size(); ++k) {
    if (store.IsFavorite(data.BmURLs[k])) {
      ++counts.already_present;
      continue;
    }
    std::string folder = data.BmFolders[k];
    if (!folder.empty() && !store.HasFolder(folder)) folder.clear();
    store.AddRow(data.BmTitles[k], data.BmURLs[k], folder);
    ++counts.favorites_added;
  }
  Settings::SaveFavorites();
  const std::size_t icons = static_cast<std::size_t>(std::min(counts.favorites_added, 60));
  for (std::size_t i = Settings::FavURLs.size() - std::min(icons, Settings::FavURLs.size());
       i < Settings::FavURLs.size(); ++i)
    if (!Settings::FavURLs[i].empty()) Favicons::RequestForURL(Settings::FavURLs[i]);
  return counts;
}

}  // namespace Importer
