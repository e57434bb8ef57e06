#pragma once
// The bookmarks page: a page of the program's own in the temporary folder
// showing the favorites as a tree that the user searches and edits. It is
// written anew, from the rows as they are, every time a tab is to show it.
// Each tab has a page file of its own, so that what is written for one tab
// (a folder to rename at once) never reaches another that loads meanwhile;
// the files' names are favorites/bookmark_file.h's.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

class FavoritesStore;

namespace BookmarkPage {

// The page is written with the first rows; it asks for the others (the page
// command "rows"), this many at a time, so that neither the page file nor any
// answer holds a large store whole and the page draws its first rows at once.
inline constexpr std::size_t kPieceRows = 2500;

// The view state that the page at url keeps in its address ("?" and the
// encoded state), to go on the address of its next load; "" for another page
// or a state that is too long or not as the page writes it.
std::string ViewOf(const std::string& url);

// The rows from `from`, at most count of them, as a script array, one object
// per row in list order:
// {i:index,t:'title',u:'address',f:'folder',ic:'icon data address',k:'row key'},
// the texts made script literals; "[]" without rows. The page's commands carry
// the row key beside the index (FavoritesStore::RowKey).
std::string DataJS(const FavoritesStore& favorites, std::size_t from = 0,
                   std::size_t count = std::numeric_limits<std::size_t>::max());
// What the page's request for the rows from `from` is answered with: a script
// handing it the next piece; "" when the page was written from another version
// of the favorites (it is written anew) or from is outside the rows.
std::string RowsScript(const FavoritesStore& favorites, int from, const std::string& version);
// The page with its placeholders, translated and themed.
std::string Template();
// The page filled: the start index, the counts and the version first, the
// data last, so that nothing in a title is taken for a placeholder.
std::string Fill(std::string page, int start, const std::string& data, std::size_t rows = 0,
                 std::size_t favorites = 0, std::uint64_t version = 0);
// Writes the page file of that name, with the first piece of rows; its
// address, "" when the file could not be written.
std::string Write(const FavoritesStore& favorites, const std::string& name, int start);

}  // namespace BookmarkPage
