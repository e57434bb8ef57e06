#pragma once
// The places on this machine that favorites can be imported from: each
// profile of a Chromium-family browser and of Firefox, and a bookmark file
// chosen by the user.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/color.h"

struct ImportSource {
  std::string Name;      // the browser's name, or "Fichier HTML"
  std::string Kind;      // "chromium", "firefox", "safari" or "html"
  std::string Dir;       // the profile folder; empty for a bookmark file
  std::string FilePath;  // the bookmark file; empty for a detected source
  std::string Detail;    // the second line: the profile, or the file's name
  std::string Letter;    // what the source's tile shows
  platform::Color TileColor;
};

namespace Importer {

// Looks for the sources now: the Chromium-family browsers in a fixed order,
// each with its profiles that hold bookmarks, then the Firefox profiles.
std::vector<ImportSource> Detect();

// A bookmark file as a source.
ImportSource HTMLSource(const std::string& path);
// Safari's bookmark list (a property list) picked as a file; Safari itself
// is never detected, there is no such browser here.
ImportSource PlistSource(const std::string& path);

// Where a Chromium-family browser may keep its data folder, in the order
// looked: the configuration folder, its Flatpak's, its snap's.
std::vector<std::filesystem::path> ChromiumRoots(const std::string& folder, const std::string& flatpak,
                                                 const std::string& snap);
// Where Firefox may keep its profiles, in the order looked.
std::vector<std::filesystem::path> FirefoxRoots();

// The opaque colour of six hexadecimal digits; a bad pair counts as 0.
platform::Color HexColor(const std::string& hex);

}  // namespace Importer
