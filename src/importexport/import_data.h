#pragma once
// What one import read from a source, and its merge into the favorites and
// the history.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

// The texts a reading gives its own folders and details: the keys of the
// translation tables until the importer sets their translations, taken on the
// main loop, so that the readers themselves need nothing of it.
struct ImportTexts {
  std::string menu_folder = "Menu des favoris";  // the bookmarks menu of Firefox and Safari
  std::string unfiled_folder = "Autres favoris";  // Firefox's unfiled bookmarks
  std::string mobile_folder = "Favoris mobiles";  // what Chromium and Firefox keep of a phone's
  std::string no_section = "aucune section de favoris trouvée";  // a property list without a bar or a menu
  std::string row_count = "base copiée, nombre de lignes : ";  // before the row count of an empty history
  // Why a source gave nothing: {1} the file, {2} the database's words.
  std::string unreadable = "Impossible de lire {1}";
  std::string unreadable_because = "Impossible de lire {1} : {2}";
  std::string no_bookmark = "Aucun favori trouvé dans {1}";
  // The same in the interface language; on the main loop only.
  static ImportTexts Translated();
  // form with {1} and {2} replaced.
  static std::string Fill(std::string form, const std::string& first, const std::string& second = "");
};

class FavoritesStore;

class ImportData {
 public:
  // A bookmark: kept only for an http or https address; a blank title becomes
  // the address, a non-empty folder is registered.
  void AddBm(const std::string& title, const std::string& url, const std::string& folder);
  // A folder, once whatever its letter case; blank names are dropped.
  void AddFolder(const std::string& name);
  // A history entry, newest first: an http or https address once whatever its
  // letter case (the first title stays), at most kMaxHistory of them.
  void AddHist(const std::string& title, const std::string& url);

  // The work of the readers on this import: bytes looked through, nodes and
  // rows visited, names looked up. Tests check that it grows in step with the
  // size of what is read.
  std::size_t Work() const { return work_; }
  void AddWork(std::size_t steps) { work_ += steps; }

  static constexpr std::size_t kMaxHistory = 300;

  std::vector<std::string> BmFolders;
  std::vector<std::string> BmTitles;
  std::vector<std::string> BmURLs;
  std::vector<std::string> FolderNames;
  std::vector<std::string> HistTitles;
  std::vector<std::string> HistURLs;
  ImportTexts Texts;

 private:
  // FolderNames and HistURLs with their letter case folded, for finding a
  // name in one step.
  std::unordered_set<std::string> folder_keys_;
  std::unordered_set<std::string> hist_keys_;
  std::size_t work_ = 0;
};

namespace Importer {

// Counts of a merge, in this order.
struct Counts {
  int favorites_added = 0;
  int folders_created = 0;
  int history_added = 0;
  int already_present = 0;
};

// Appends the folders that are missing and the favorites whose address is not
// a favorite yet to the favorites rows, then saves them (favorites); appends
// the history entries whose address is not in the history yet after the
// oldest, with no time, holds the history to its 2,000 entries and saves it
// (history). All of it on the main loop: the steps below split it.
Counts Apply(FavoritesStore& store, const ImportData& data, bool favorites, bool history = false);

// The favorites rows, three lists of one length.
struct FavoriteRows {
  std::vector<std::string> titles, urls, folders;
};
// What a merge of favorites appends to the store as it was: worked out off
// the main loop, so that a large import holds up the windows only while its
// rows are appended.
struct MergePlan {
  FavoriteRows store;  // the store the plan was made against
  FavoriteRows added;  // the rows to append, in order
  Counts counts;       // of favorites added, folders created, already present
};
// A copy of the store to plan against; main loop.
FavoriteRows CopyFavorites(const FavoritesStore& favorites);
// Any thread: touches nothing but its arguments.
MergePlan PlanMerge(const ImportData& data, FavoriteRows store);
// Main loop: appends the planned rows (planned again first when the store
// changed meanwhile) and saves them, then merges the history, as Apply.
Counts FinishMerge(FavoritesStore& store, const ImportData& data, MergePlan plan, bool favorites, bool history);

}  // namespace Importer
