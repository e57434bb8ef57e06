#pragma once
// The bookmarks page: a page of the program's own in the temporary folder
// listing the favorites by folder, each a link that opens it. It is written
// anew, from the rows as they are, every time a tab is to show it.

#include <string>

namespace BookmarkPage {

inline constexpr const char* kFileName = "rezuvid_signets.html";

// The rows as a script array, one object per row in list order:
// {i:index,t:'title',u:'address',f:'folder',ic:'icon data address'}, the
// texts made script literals; "[]" without rows.
std::string DataJS();
// The page with its two placeholders, translated and themed.
std::string Template();
// The page filled: the start index first, the data last, so that nothing in
// a title is taken for a placeholder.
std::string Fill(std::string page, int start, const std::string& data);
// Writes the page file; its address, "" when the file could not be written.
std::string Write(int start);

}  // namespace BookmarkPage
