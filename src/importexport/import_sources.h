#pragma once
// The places on this machine that favorites can be imported from: each
// profile of a Chromium-family browser and of Firefox, and a bookmark file
// chosen by the user.

#include <string>
#include <vector>

#include "platform/color.h"

struct ImportSource {
  std::string Name;      // the browser's name, or "Fichier HTML"
  std::string Kind;      // "chromium", "firefox" or "html"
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

// The opaque colour of six hexadecimal digits; a bad pair counts as 0.
platform::Color HexColor(const std::string& hex);

}  // namespace Importer
