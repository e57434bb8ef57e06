// Safari's favorites, from its "Bookmarks.plist" (binary or XML), read in
// process; Safari itself never runs here, but its list may be picked as a file.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/text.h"
#include "importexport/bookmark_readers.h"
#include "importexport/importer.h"
#include "platform/file_copy.h"
#include "platform/plist.h"

namespace Importer {
namespace {

namespace files = platform::files;
using nlohmann::json;

// A larger list is no bookmark list we can take in whole.
constexpr std::uintmax_t kMaxListBytes = 64u * 1024 * 1024;

bool IsType(const json& node, const char* type) {
  return node.is_object() && Text::EqualsNoCase(Str(node, "WebBookmarkType"), type);
}

// Depth first with a stack of its own, folding every depth onto the
// top-level folder, as for Chromium.
void WalkSafari(const json& nodes, const std::string& folder, ImportData& data) {
  struct Level {
    const json* nodes;
    std::size_t next;
    std::string folder;
    int depth;
  };
  std::vector<Level> stack{{&nodes, 0, folder, 0}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.nodes->size()) {
      stack.pop_back();
      continue;
    }
    const json& node = (*level.nodes)[level.next++];
    data.AddWork(1);
    if (IsType(node, "WebBookmarkTypeLeaf")) {
      auto uri = node.find("URIDictionary");
      const std::string title = uri != node.end() && uri->is_object() ? Str(*uri, "title") : "";
      data.AddBm(title, Str(node, "URLString"), level.folder);
    } else if (IsType(node, "WebBookmarkTypeList")) {
      const json& kids = KidsOf(node, "Children");
      if (level.depth == 0) {
        const std::string name = Str(node, "Title");
        data.AddFolder(name);
        stack.push_back({&kids, 0, name, 1});
      } else {
        std::string inner = level.folder;
        const int depth = level.depth + 1;
        stack.push_back({&kids, 0, std::move(inner), depth});
      }
    }
  }
}

}  // namespace

std::string ReadSafariBookmarks(const ImportSource& source, ImportData& data) {
  LastDetail.clear();
  // A list picked as a file is read where it is.
  const std::filesystem::path path =
      source.FilePath.empty() ? std::filesystem::path(source.Dir) / "Bookmarks.plist" : std::filesystem::path(source.FilePath);
  const files::TellingRead file = files::ReadTelling(path, kMaxListBytes);
  if (file.status == files::CopyStatus::Refused) return "denied";
  if (file.status == files::CopyStatus::Missing) return "missing";
  if (file.status != files::CopyStatus::Ok) {
    LastDetail = Text::LeftChars(file.error, 160);
    return "error";
  }
  return ParseSafariBookmarks(file.data, data);
}

std::string ParseSafariBookmarks(const std::string& plist, ImportData& data) {
  LastDetail.clear();
  data.AddWork(plist.size());
  std::string why;
  const std::optional<json> root = platform::plist::ToJSON(plist, &why);
  if (!root || !root->is_object()) {
    LastDetail = Text::LeftChars(root ? "no dictionary at the top of the property list" : why, 160);
    return "error";
  }
  int sections = 0;
  for (const json& node : KidsOf(*root, "Children")) {
    if (!IsType(node, "WebBookmarkTypeList")) continue;
    const std::string title = Str(node, "Title");
    if (Text::EqualsNoCase(title, "BookmarksBar")) {
      WalkSafari(KidsOf(node, "Children"), "", data);
      ++sections;
    } else if (Text::EqualsNoCase(title, "BookmarksMenu")) {
      WalkSafari(KidsOf(node, "Children"), data.Texts.menu_folder, data);
      ++sections;
    }
  }
  if (sections == 0) {
    LastDetail = data.Texts.no_section;
    return "error";
  }
  return "";
}

}  // namespace Importer
