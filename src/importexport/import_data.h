#pragma once
// What one import read from a source, and its merge into the favorites.

#include <string>
#include <unordered_set>
#include <vector>

class ImportData {
 public:
  // A bookmark: kept only for an http or https address; a blank title becomes
  // the address, a non-empty folder is registered.
  void AddBm(const std::string& title, const std::string& url, const std::string& folder);
  // A folder, once whatever its letter case; blank names are dropped.
  void AddFolder(const std::string& name);

  std::vector<std::string> BmFolders;
  std::vector<std::string> BmTitles;
  std::vector<std::string> BmURLs;
  std::vector<std::string> FolderNames;

 private:
  // FolderNames with their letter case folded, for finding a name in one step.
  std::unordered_set<std::string> folder_keys_;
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
// a favorite yet to the favorites rows, then saves them.
Counts Apply(const ImportData& data, bool favorites);

}  // namespace Importer
