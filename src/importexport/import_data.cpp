#include "importexport/import_data.h"

#include <algorithm>
#include <unordered_map>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/history_store.h"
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

// The history store keeps this many entries at most.
constexpr std::size_t kHistoryLimit = 2000;

// Outside text as the stores take it: valid UTF-8, TAB and line breaks made
// blanks, trimmed.
std::string CleanText(const std::string& text) { return Settings::Clean(Text::ValidUTF8(text)); }

// Two texts that are equal ignoring letter case have the same key.
std::string Key(const std::string& text) { return platform::text::CaseFold(text); }

// A copy of the store's folder names and addresses by their keys, kept up
// to date while rows are planned, so that a merge is linear in the rows
// whatever their number.
struct StoreKeys {
  // A folder's key to the spelling of its row, the first when two differ only in case.
  std::unordered_map<std::string, std::string> folders;
  std::unordered_set<std::string> addresses;

  explicit StoreKeys(const Importer::FavoriteRows& rows) {
    for (std::size_t i = 0; i < rows.titles.size(); ++i) Note(rows.titles[i], rows.urls[i]);
  }
  // The folder row's own spelling of name; empty when there is no such folder.
  std::string FolderSpelling(const std::string& name) const {
    auto it = folders.find(Key(name));
    return it == folders.end() ? std::string() : it->second;
  }
  bool HasFolder(const std::string& name) const { return folders.count(Key(name)) > 0; }
  bool IsFavorite(const std::string& url) const { return addresses.count(Key(url)) > 0; }
  void Note(const std::string& title, const std::string& url) {
    if (url.empty())
      folders.emplace(Key(title), title);
    else
      addresses.insert(Key(url));
  }
};

}  // namespace

ImportTexts ImportTexts::Translated() {
  ImportTexts texts;
  for (std::string* text : {&texts.menu_folder, &texts.unfiled_folder, &texts.mobile_folder, &texts.no_section, &texts.row_count,
                            &texts.unreadable, &texts.unreadable_because, &texts.no_bookmark})
    *text = Loc::T(*text);
  return texts;
}

std::string ImportTexts::Fill(std::string form, const std::string& first, const std::string& second) {
  // Both places found in the form itself, the later replaced first: a value
  // that holds "{2}" stays as it is, whichever comes first in the language.
  std::pair<std::size_t, const std::string*> places[] = {{form.find("{1}"), &first}, {form.find("{2}"), &second}};
  if (places[0].first < places[1].first || places[1].first == std::string::npos) std::swap(places[0], places[1]);
  for (const auto& [at, value] : places)
    if (at != std::string::npos) form.replace(at, 3, *value);
  return form;
}

void ImportData::AddBm(const std::string& title, const std::string& url, const std::string& folder) {
  const std::string address = Text::Trim(Text::ValidUTF8(url));
  if (!IsWebAddress(address)) return;
  std::string name = CleanText(title);
  if (name.empty()) name = address;
  const std::string folder_name = CleanText(folder);
  if (!folder_name.empty()) AddFolder(folder_name);
  BmTitles.push_back(name);
  BmURLs.push_back(address);
  BmFolders.push_back(folder_name);
}

void ImportData::AddFolder(const std::string& name) {
  const std::string clean = CleanText(name);
  if (clean.empty()) return;
  AddWork(1);
  if (!folder_keys_.insert(Key(clean)).second) return;
  FolderNames.push_back(clean);
}

void ImportData::AddHist(const std::string& title, const std::string& url) {
  if (HistURLs.size() >= kMaxHistory) return;
  AddWork(1);
  const std::string address = Text::Trim(Text::ValidUTF8(url));
  if (!IsWebAddress(address)) return;
  if (!hist_keys_.insert(Key(address)).second) return;
  std::string name = CleanText(title);
  if (name.empty()) name = address;
  HistTitles.push_back(name);
  HistURLs.push_back(address);
}

namespace Importer {

namespace {

void MergeHistory(const ImportData& data, Counts& counts) {
  HistoryStore& history = Settings::History();
  std::vector<std::string>& titles = history.EditTitles();
  std::vector<std::string>& urls = history.EditURLs();
  std::vector<double>& times = history.EditTimes();
  // The three lists must stay parallel whatever the store held before.
  titles.resize(urls.size());
  times.resize(urls.size(), 0.0);
  std::unordered_set<std::string> present;
  for (const std::string& url : urls) present.insert(Key(url));
  const std::size_t before = urls.size();
  for (std::size_t i = 0; i < data.HistURLs.size(); ++i) {
    if (!present.insert(Key(data.HistURLs[i])).second) continue;
    titles.push_back(data.HistTitles[i]);
    urls.push_back(data.HistURLs[i]);
    times.push_back(0.0);  // imported entries have no visit time
  }
  // The imported entries stand after the oldest, so the limit takes them
  // first: only those that stay are counted.
  if (urls.size() > kHistoryLimit) {
    titles.resize(kHistoryLimit);
    urls.resize(kHistoryLimit);
    times.resize(kHistoryLimit);
  }
  counts.history_added = static_cast<int>(urls.size() - std::min(before, urls.size()));
  Settings::History().SaveFile();
}

bool SameRows(const FavoritesStore& favorites, const FavoriteRows& rows) {
  return favorites.Titles() == rows.titles && favorites.URLs() == rows.urls && favorites.Folders() == rows.folders;
}

void MergeFavorites(FavoritesStore& favorites, const ImportData& data, MergePlan plan, Counts& counts) {
  // The store changed while the plan was made (a sync, another window): the
  // plan is made again against it, here.
  if (!SameRows(favorites, plan.store)) plan = PlanMerge(data, CopyFavorites(favorites));
  for (std::size_t i = 0; i < plan.added.titles.size(); ++i)
    favorites.Add(plan.added.titles[i], plan.added.urls[i], plan.added.folders[i]);
  counts.favorites_added = plan.counts.favorites_added;
  counts.folders_created = plan.counts.folders_created;
  counts.already_present = plan.counts.already_present;
  favorites.Save();
  const std::size_t icons = static_cast<std::size_t>(std::min(counts.favorites_added, 60));
  for (std::size_t i = favorites.URLs().size() - std::min(icons, favorites.URLs().size());
       i < favorites.URLs().size(); ++i)
    if (!favorites.URLs()[i].empty()) Favicons::RequestForURL(favorites.URLs()[i]);
}

}  // namespace

FavoriteRows CopyFavorites(const FavoritesStore& favorites) {
  return {favorites.Titles(), favorites.URLs(), favorites.Folders()};
}

MergePlan PlanMerge(const ImportData& data, FavoriteRows store) {
  MergePlan plan;
  StoreKeys keys(store);
  plan.store = std::move(store);
  auto add = [&](const std::string& title, const std::string& url, const std::string& folder) {
    plan.added.titles.push_back(title);
    plan.added.urls.push_back(url);
    plan.added.folders.push_back(folder);
    keys.Note(title, url);
  };
  for (const std::string& name : data.FolderNames) {
    if (keys.HasFolder(name)) continue;
    add(name, "", "");
    ++plan.counts.folders_created;
  }
  for (std::size_t k = 0; k < data.BmURLs.size(); ++k) {
    if (keys.IsFavorite(data.BmURLs[k])) {
      ++plan.counts.already_present;
      continue;
    }
    // The store holds one spelling per folder, its row's: a folder met in
    // another letter case takes it, and a folder that is gone the top level.
    const std::string& folder = data.BmFolders[k];
    add(data.BmTitles[k], data.BmURLs[k], folder.empty() ? std::string() : keys.FolderSpelling(folder));
    ++plan.counts.favorites_added;
  }
  return plan;
}

Counts FinishMerge(FavoritesStore& store, const ImportData& data, MergePlan plan, bool favorites, bool history) {
  Counts counts;
  if (favorites) MergeFavorites(store, data, std::move(plan), counts);
  if (history) MergeHistory(data, counts);
  return counts;
}

Counts Apply(FavoritesStore& store, const ImportData& data, bool favorites, bool history) {
  CleanupTemp();
  return FinishMerge(store, data, favorites ? PlanMerge(data, CopyFavorites(store)) : MergePlan{}, favorites,
                     history);
}

}  // namespace Importer
