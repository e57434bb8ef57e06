#pragma once
// The favorites and history as a file other browsers or spreadsheets read.

#include <optional>
#include <string>

class FavoritesStore;

namespace Exporter {

// The folder that holds the history in a bookmark file, a key of the
// translation tables: the file names it in the interface's language.
inline constexpr char kHistoryFolder[] = "Historique Dorv Web";
// The toolbar folder that holds the favorites, also a key of the tables.
inline constexpr char kBarFolder[] = "Barre de favoris";

// A Netscape bookmark file: the favorites inside one toolbar folder with
// their folders in it, and the history (when asked and not empty) as one
// more folder of links.
std::string BuildHTML(const FavoritesStore& store, bool favorites, bool history);
// A table of semicolon-separated cells with a byte order mark and CR LF line
// ends: a header, then one row per favorite and per history entry.
std::string BuildCSV(const FavoritesStore& store, bool favorites, bool history);
// Writes the text to the chosen file: "" on success, else the text to show.
std::string WriteFile(const std::optional<std::string>& path, const std::string& text);

int FavoriteCount(const FavoritesStore& store);
int FolderCount(const FavoritesStore& store);
int HistoryCount();
// One table cell: line breaks become spaces, a value a spreadsheet would run
// as a formula gets an apostrophe in front, and one holding ";" or a double
// quote is quoted.
std::string Cell(std::string value);
// The text escaped for an HTML attribute or element.
std::string Attr(const std::string& text);
// The title, or the fallback when it is empty or only white space.
std::string Title(const std::string& title, const std::string& fallback);

}  // namespace Exporter
