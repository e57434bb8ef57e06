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

// Every depth folds onto the top-level folder, as for Chromium.
void WalkSafari(const json& nodes, const std::string& folder, ImportData& data) {
  WalkFolded(nodes, folder, 0, data, [](const json& node) {
    if (IsType(node, "WebBookmarkTypeLeaf")) {
      auto uri = node.find("URIDictionary");
      const std::string title = uri != node.end() && uri->is_object() ? Str(*uri, "title") : "";
      return FoldedNode{FoldedNode::Bookmark, title, Str(node, "URLString")};
    }
    if (IsType(node, "WebBookmarkTypeList"))
      return FoldedNode{FoldedNode::Folder, Str(node, "Title"), "", &KidsOf(node, "Children")};
    return FoldedNode{};
  });
}

}  // namespace

std::string ReadSafariBookmarks(const ImportSource& source, ImportData& data) {
  LastDetail.clear();
  // A list picked as a file is read where it is.
  const std::filesystem::path path = source.FilePath.empty() ? std::filesystem::path(source.Dir) / "Bookmarks.plist"
                                                              : std::filesystem::path(source.FilePath);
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
