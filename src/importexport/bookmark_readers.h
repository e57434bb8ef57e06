#pragma once
// Readers of other browsers' favorites. Each adds what it finds to an
// ImportData and returns a status word: "" when the source was read (whatever
// it held), "missing", "denied" or "error".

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

// A Netscape bookmark file: the first folder level that is not a browser's
// own container becomes a folder.
std::string ReadHTMLFile(const ImportSource& source, ImportData& data);
void ParseHTMLBookmarks(std::string_view html, ImportData& data);
bool IsContainerName(const std::string& heading);
std::string HtmlDecode(std::string text);
std::string StripTags(std::string_view text);

// A Firefox profile's "places.sqlite", read from a copy in the temporary folder.
std::string ReadFirefoxBookmarks(const ImportSource& source, ImportData& data);

}  // namespace Importer
