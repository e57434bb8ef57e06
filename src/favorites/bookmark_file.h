#pragma once
// The names of the bookmarks page's files: one per tab, directly in the
// private temporary folder, so that what is written for one tab never
// reaches another.

#include <string>

namespace BookmarkFile {

// Whether url is a bookmarks page file: "rezuvid_signets.html" or
// "rezuvid_signets-" digits ".html" directly in the temporary folder.
bool IsPageURL(const std::string& url);
// The file name for a tab at url: its own when it shows a bookmarks page
// already, else one that no page file holds yet.
std::string FileNameFor(const std::string& url);
// The page file name that url shows, "" when it is no bookmarks page.
std::string NameOf(const std::string& url);
// Deletes that page file (its tab is gone); nothing for another name.
void Remove(const std::string& name);
// Deletes every page file named by FileNameFor in this run: at quit.
void RemoveAll();

}  // namespace BookmarkFile
