#pragma once
// Readers of other browsers' favorites. Each adds what it finds to an
// ImportData and returns a status word: "" when the source was read (whatever
// it held), "missing", "denied" or "error".

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "importexport/import_data.h"
#include "importexport/import_sources.h"

namespace Importer {

// The reader of the source's kind.
std::string ReadBookmarks(const ImportSource& source, ImportData& data);

// A Chromium-family profile's "Bookmarks" file: the bookmarks bar at the top
// level, "Autres favoris" for the other bookmarks, each top-level folder one
// folder with everything below it.
std::string ReadChromiumBookmarks(const ImportSource& source, ImportData& data);
std::string ParseChromiumBookmarks(std::string_view text, ImportData& data);

// One node of a bookmark tree as its reader tells it.
struct FoldedNode {
  enum Kind { Skipped, Bookmark, Folder } kind = Skipped;
  std::string title;                    // a bookmark's title, a folder's name
  std::string url;                      // a bookmark's address
  const nlohmann::json* kids = nullptr;  // a folder's list
};
// Walks one list of a bookmark tree, each node told by read: depth 0 for a
// root's children, where each folder registers itself; deeper folders fold
// onto the top-level folder that holds them.
void WalkFolded(const nlohmann::json& nodes, const std::string& folder, int depth, ImportData& data,
                const std::function<FoldedNode(const nlohmann::json&)>& read);
// The same for a Chromium "Bookmarks" tree.
void WalkChromium(const nlohmann::json& nodes, const std::string& folder, int depth, ImportData& data);
// The list under key of an object; an empty list for anything else.
const nlohmann::json& KidsOf(const nlohmann::json& node, const char* key);
// The text under key of an object: a text as it is, a number or a Boolean in
// its JSON form, anything else the empty text.
std::string Str(const nlohmann::json& node, const char* key);

// Safari's "Bookmarks.plist" (binary or XML) in the source's folder: the
// bookmarks bar at the top level, the menu as the folder "Menu des favoris",
// each top-level folder one folder with everything below it. On a failure
// LastDetail says why.
std::string ReadSafariBookmarks(const ImportSource& source, ImportData& data);
// The same from the property list's bytes.
std::string ParseSafariBookmarks(const std::string& plist, ImportData& data);

// A Netscape bookmark file: the first folder level that is not a browser's
// own container becomes a folder.
std::string ReadHTMLFile(const ImportSource& source, ImportData& data);
// The character set the file's head declares ("" when none), and the file in
// UTF-8 from it.
std::string DeclaredCharset(std::string_view html);
std::string InUTF8(const std::string& html);
void ParseHTMLBookmarks(std::string_view html, ImportData& data);
bool IsContainerName(const std::string& heading);
std::string HtmlDecode(std::string text);
std::string StripTags(std::string_view text);

// A Firefox profile's "places.sqlite", read from a copy in the temporary folder.
std::string ReadFirefoxBookmarks(const ImportSource& source, ImportData& data);

}  // namespace Importer
