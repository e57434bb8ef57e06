#pragma once
// The program's own pages: page files "rezuvid_..." in the private temporary
// folder, their addresses, and the escape of the texts written into their markup.

#include <filesystem>
#include <string>

namespace OwnPage {

// Where the pages of private windows are written, inside the temporary
// folder: no other window reads there, and it goes with the last private window.
std::filesystem::path PrivateFolder();
// A "file://" address of a file directly inside the temporary folder, or
// the private windows' folder, whose name begins with "rezuvid_".
bool IsOwn(const std::string& url);
// One of the program's own pages that a tab shows instead of a web page
// (new tab, error, page source, resources, bookmarks, history, notes, private
// start page); its name tested anywhere in the address, letter case ignored.
bool IsNewTab(const std::string& url);
// The "file://" address of a page file of that name in the temporary folder
// (in the private windows' folder for theirs).
std::string FileURL(const std::string& name, bool private_windows = false);

// A "file://" address of the file of that name directly inside the private
// temporary folder or the private windows' folder (a query or fragment after it allowed).
bool IsFile(const std::string& url, const std::string& name);

// The text with & < > ' and " written as character references.
std::string HtmlEsc(const std::string& text);

}  // namespace OwnPage
