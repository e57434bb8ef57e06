/*
 * Turns the favorites store and the history into one text, HTML or CSV, and writes that text to a
 * chosen path. The store is read as parallel columns of titles, addresses and folder names joined
 * by index: an entry with an empty address is a folder, and a favorite belongs to a folder by
 * carrying its name. The builders only return text, so nothing reaches the disk until WriteFile is
 * given their result. Each format escapes its values on the way in, HTML through Attr and CSV
 * through Cell.
 */
#include "importexport/exporter.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace Exporter {
namespace {

// The columns may differ in length: an index past the end of one reads as empty text instead of
// out of bounds.
std::string Field(const std::vector<std::string>& column, std::size_t i) {
  return i < column.size() ? column[i] : "";
}

// The fallback to the address is chosen before escaping, so Attr runs exactly once on whichever
// text is shown.
std::string Link(int indent, const std::string& title, const std::string& url) {
  return std::string(static_cast<std::size_t>(indent), ' ') + "<DT><A HREF=\"" + Attr(url) + "\">" +
         Attr(Title(title, url)) + "</A>";
}

// Folder names compare ignoring letter case: the same key for every spelling.
std::string FolderKey(const std::string& name) {
  // Plain ASCII names take the cheap lowering; one byte with the high bit set sends the whole name
  // through the platform's case folding.
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
  return ascii ? Text::LowerAscii(name) : platform::text::CaseFold(name);
}

}  // namespace

// Trimming serves the test alone: a title with some text comes back with its outer spaces kept.
std::string Title(const std::string& title, const std::string& fallback) {
  return Text::Trim(title).empty() ? fallback : title;
}

// One pass over the input, so the ampersand of an entity just added is not escaped again. A text
// that already reads "&lt;" becomes "&amp;lt;", which HtmlDecode in the importer turns back into
// "&lt;" because it decodes "&amp;" last. Apostrophes stay as they are, so an attribute must be
// set in double quotes, as Link does.
std::string Attr(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string BuildHTML(const FavoritesStore& store, bool favorites, bool history) {
  const std::string heading = Attr(Loc::T("Favoris"));
  std::vector<std::string> lines = {"<!DOCTYPE NETSCAPE-Bookmark-file-1>",
                                    "<!-- " + Loc::T("Fichier généré par Dorv Web") + " -->",
                                    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
                                    "<TITLE>" + heading + "</TITLE>",
                                    "<H1>" + heading + "</H1>",
                                    "<DL><p>"};
  if (favorites) {
    const auto& titles = store.Titles();
    const auto& urls = store.URLs();
    const auto& folders = store.Folders();
    // The favorites of each folder, in store order, gathered in one pass.
    std::unordered_map<std::string, std::vector<std::size_t>> inside;
    for (std::size_t k = 0; k < titles.size(); ++k)
      if (!Field(urls, k).empty() && !Field(folders, k).empty()) inside[FolderKey(folders[k])].push_back(k);
    // On import IsContainerName recognizes this heading, so the folders inside it come back as
    // top-level folders.
    lines.push_back("    <DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">" + Attr(Loc::T(kBarFolder)) + "</H3>");
    lines.push_back("    <DL><p>");
    for (std::size_t i = 0; i < titles.size(); ++i) {
      // A favorite with a folder name is written below, under its folder's heading, so it is
      // passed over here.
      if (!Field(folders, i).empty()) continue;
      if (!Field(urls, i).empty()) {
        lines.push_back(Link(8, titles[i], urls[i]));
        continue;
      }
      lines.push_back("        <DT><H3>" + Attr(titles[i]) + "</H3>");
      lines.push_back("        <DL><p>");
      // With the shared key, a favorite filed under "WORK" lands in the folder titled "Work". A
      // folder without favorites still gets its empty list.
      if (const auto found = inside.find(FolderKey(titles[i])); found != inside.end())
        for (const std::size_t k : found->second) lines.push_back(Link(12, titles[k], urls[k]));
      lines.push_back("        </DL><p>");
    }
    lines.push_back("    </DL><p>");
  }
  if (history && !Settings::History().URLs().empty()) {
    lines.push_back("    <DT><H3>" + Attr(Loc::T(kHistoryFolder)) + "</H3>");
    lines.push_back("    <DL><p>");
    for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i)
      lines.push_back(Link(8, Field(Settings::History().Titles(), i), Settings::History().URLs()[i]));
    lines.push_back("    </DL><p>");
  }
  lines.push_back("</DL><p>");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Cell(std::string value) {
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A;"x" becomes
  // '=A;"x" and then "'=A;""x""".
  if (!value.empty() && std::string_view("=+-@\t").find(value.front()) != std::string_view::npos)
    value.insert(0, 1, '\'');
  if (value.find_first_of(";\"") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string BuildCSV(const FavoritesStore& store, bool favorites, bool history) {
  // The header is translated as one key, separators included, and does not pass through Cell,
  // which would quote it for its semicolons.
  std::string text = "\xEF\xBB\xBF" + Loc::T("Type;Dossier;Titre;Adresse") + "\r\n";
  auto row = [&text](const std::string& type, const std::string& folder, const std::string& title,
                     const std::string& url) {
    text += Cell(type) + ";" + Cell(folder) + ";" + Cell(title) + ";" + Cell(url) + "\r\n";
  };
  if (favorites) {
    const std::string type = Loc::T("Favori");
    // Folder entries have no address and get no row; a folder shows up through the favorites that
    // name it.
    for (std::size_t i = 0; i < store.URLs().size(); ++i)
      if (!store.URLs()[i].empty())
        row(type, Field(store.Folders(), i), Field(store.Titles(), i), store.URLs()[i]);
  }
  if (history) {
    const std::string type = Loc::T("Historique");
    for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i)
      row(type, "", Field(Settings::History().Titles(), i), Settings::History().URLs()[i]);
  }
  return text;
}

std::string WriteFile(const std::optional<std::string>& path, const std::string& text) {
  // No path and an empty path are treated alike, before any write is tried.
  if (!path || path->empty()) return Loc::T("Aucun emplacement choisi.");
  std::string error;
  if (platform::files::WriteFileAtomic(*path, text, {}, &error)) return "";
  return error.empty() ? Loc::T("Écriture impossible à cet emplacement.") : error;
}

int FavoriteCount(const FavoritesStore& store) {
  return static_cast<int>(std::count_if(store.URLs().begin(), store.URLs().end(),
                                        [](const std::string& url) { return !url.empty(); }));
}

// An entry whose address is missing from the column counts as a folder too, the same test
// BuildHTML applies.
int FolderCount(const FavoritesStore& store) {
  int count = 0;
  for (std::size_t i = 0; i < store.Titles().size(); ++i)
    if (Field(store.URLs(), i).empty()) ++count;
  return count;
}

int HistoryCount() { return static_cast<int>(Settings::History().URLs().size()); }

}  // namespace Exporter
