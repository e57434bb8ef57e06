#pragma once
// The bookmarks page: a page of the program's own in the temporary folder
// showing the favorites as a tree that the user searches and edits. It is
// written anew, from the rows as they are, every time a tab is to show it.
// Each tab has a page file of its own, so that what is written for one tab
// (a folder to rename at once) never reaches another that loads meanwhile;
// the files' names are favorites/bookmark_file.h's.

#include <string>

class FavoritesStore;

namespace BookmarkPage {

// The view state that the page at url keeps in its address ("?" and the
// encoded state), to go on the address of its next load; "" for another page
// or a state that is too long or not as the page writes it.
std::string ViewOf(const std::string& url);

// The rows as a script array, one object per row in list order:
// {i:index,t:'title',u:'address',f:'folder',ic:'icon data address',k:'row key'},
// the texts made script literals; "[]" without rows. The page's commands carry
// the row key beside the index (FavoritesStore::RowKey).
std::string DataJS(const FavoritesStore& favorites);
// The page with its two placeholders, translated and themed.
std::string Template();
// The page filled: the start index first, the data last, so that nothing in
// a title is taken for a placeholder.
std::string Fill(std::string page, int start, const std::string& data);
// Writes the page file of that name; its address, "" when the file could not be written.
std::string Write(const FavoritesStore& favorites, const std::string& name, int start);

}  // namespace BookmarkPage
