#pragma once
// The favorites and history as a file other browsers import.

#include <optional>
#include <string>

namespace Exporter {

// A Netscape bookmark file: the favorites inside one toolbar folder with
// their folders in it, and the history (when asked and not empty) as one
// more folder of links.
std::string BuildHTML(bool favorites, bool history);
// Writes the text to the chosen file: "" on success, else the text to show.
std::string WriteFile(const std::optional<std::string>& path, const std::string& text);

int FavoriteCount();
int FolderCount();
int HistoryCount();
// "1 favori", "3 favoris": the count and the word for it.
std::string Plural(int count, const char* singular, const char* plural);
// The text escaped for an HTML attribute or element.
std::string Attr(const std::string& text);

}  // namespace Exporter
