// Firefox's favorites, from a copy of the profile's places.sqlite (the
// browser may hold the original open and locked).
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/loc.h"
#include "core/text.h"
#include "importexport/bookmark_readers.h"
#include "importexport/importer.h"
#include "platform/files.h"

namespace Importer {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

struct Row {
  std::string id, type, parent, title, url, guid;
};

fs::path TempDB() { return files::TempFolder() / "rezuvid_import_db" / "db"; }

bool Readable(const fs::path& path) { return std::ifstream(path, std::ios::binary).good(); }

// Copies the database and its write-ahead log: "" when the copy is there.
std::string CopyDatabase(const fs::path& source) {
  if (!files::Exists(source)) return "missing";
  const fs::path copy = TempDB();
  files::Delete(copy.parent_path());
  if (!files::MakeFolder(copy.parent_path(), true)) return "error";
  const fs::path wal = source.string() + "-wal";
  if (!Readable(source) || (files::Exists(wal) && !Readable(wal))) return "denied";
  if (!files::Copy(source, copy)) return "error";
  if (files::Exists(wal) && !files::Copy(wal, copy.string() + "-wal")) return "error";
  return files::Exists(copy) ? "" : "error";
}

std::string Column(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<Row> ReadRows(const fs::path& database) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  static const char kQuery[] =
      "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid FROM moz_bookmarks b "
      "LEFT JOIN moz_places p ON b.fk = p.id WHERE b.type IN (1,2) ORDER BY b.parent, b.position";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      AddWork(1);
      rows.push_back({Column(statement, 0), Column(statement, 1), Column(statement, 2), Column(statement, 3),
                      Column(statement, 4), Column(statement, 5)});
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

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
    AddWork(1);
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
  const std::string copied = CopyDatabase(fs::path(source.Dir) / "places.sqlite");
  if (!copied.empty()) return copied;
  const std::vector<Row> rows = ReadRows(TempDB());
  if (rows.empty()) return "missing";
  const std::pair<const char*, std::string> kRoots[] = {{"toolbar_____", ""},
                                                        {"menu________", Loc::T("Menu des favoris")},
                                                        {"unfiled_____", Loc::T("Autres favoris")}};
  Children children;
  for (const Row& row : rows) children[row.parent].push_back(&row);
  std::set<std::string> seen;
  for (const auto& [guid, folder] : kRoots)
    for (const Row& row : rows)
      if (row.guid == guid) Walk(children, row.id, folder, seen, data);
  return "";
}

}  // namespace Importer
