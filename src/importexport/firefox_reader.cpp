// Firefox's favorites, from a copy of the profile's places.sqlite (the
// browser may hold the original open and locked).
#include <filesystem>
#include <set>
#include <unordered_map>
#include <vector>

#include "importexport/bookmark_readers.h"
#include "importexport/database_copy.h"
#include "importexport/importer.h"

namespace Importer {
namespace {

namespace fs = std::filesystem;

struct Row {
  std::string id, type, parent, title, url, guid;
};

// The rows of each folder, in the query's order (their position).
using Children = std::unordered_map<std::string, std::vector<const Row*>>;

// Depth first from one root, with a stack of its own: a folder's whole
// contents come before its next sibling however deep the folders go.
void Walk(const Children& children, const std::string& root, const std::string& root_folder,
          std::set<std::string>& seen, ImportData& data) {
  struct Level {
    const std::vector<const Row*>* rows;
    std::size_t next;
    std::string folder;
    int depth;
  };
  static const std::vector<const Row*> kNone;
  std::vector<Level> stack;
  auto enter = [&](const std::string& parent, const std::string& folder, int depth) {
    // A damaged database whose folders hold each other is walked once.
    if (!seen.insert(parent).second) return;
    auto it = children.find(parent);
    stack.push_back({it == children.end() ? &kNone : &it->second, 0, folder, depth});
  };
  enter(root, root_folder, 0);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.rows->size()) {
      stack.pop_back();
      continue;
    }
    const Row& row = *(*level.rows)[level.next++];
    data.AddWork(1);
    if (row.type == "1") {
      data.AddBm(row.title, row.url, level.folder);
    } else if (row.type == "2" && level.depth == 0) {
      data.AddFolder(row.title);
      enter(row.id, row.title, 1);
    } else if (row.type == "2") {
      const std::string folder = level.folder;
      enter(row.id, folder, level.depth + 1);
    }
  }
}

}  // namespace

std::string ReadFirefoxBookmarks(const ImportSource& source, ImportData& data) {
  static const char kQuery[] =
      "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid FROM moz_bookmarks b "
      "LEFT JOIN moz_places p ON b.fk = p.id WHERE b.type IN (1,2) ORDER BY b.parent, b.position";
  std::vector<Row> rows;
  const CopiedRows read =
      ReadCopiedRows(fs::path(source.Dir) / "places.sqlite", kQuery, data, [&](const std::vector<std::string>& v) {
        rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
      });
  if (!read.status.empty()) {
    if (read.status != "denied") LastDetail = ImportTexts::Fill(data.Texts.unreadable, "places.sqlite");
    return read.status;
  }
  // A damaged or foreign database is a failure with SQLite's words, even
  // when it gave some rows before it broke.
  if (!read.ran) {
    LastDetail = ImportTexts::Fill(data.Texts.unreadable_because, "places.sqlite", read.error);
    return "error";
  }
  if (rows.empty()) {
    LastDetail = ImportTexts::Fill(data.Texts.no_bookmark, "places.sqlite");
    return "missing";
  }
  const std::pair<const char*, std::string> kRoots[] = {
      {"toolbar_____", ""},
      {"menu________", data.Texts.menu_folder},
      {"unfiled_____", data.Texts.unfiled_folder},
      {"mobile______", data.Texts.mobile_folder}};
  Children children;
  for (const Row& row : rows) children[row.parent].push_back(&row);
  std::set<std::string> seen;
  for (const auto& [guid, folder] : kRoots)
    for (const Row& row : rows)
      if (row.guid == guid) Walk(children, row.id, folder, seen, data);
  return "";
}

}  // namespace Importer
