#pragma once
// The notes page: every highlight, newest first, grouped by page, each row a
// link to its page; written whole into "rezuvid_notes.html" at every opening.

#include <string>

namespace PageNotes {
class Store;
}  // namespace PageNotes

namespace NotesPage {

inline constexpr const char* kFileName = "rezuvid_notes.html";

// The site icons of the pages that have highlights, each host once: {host:dataURI}.
std::string IconsJS(PageNotes::Store& notes);
// The page translated and themed, its data places untouched.
std::string Template();
// Writes the page file; its address, "" when the file could not be written.
std::string WritePage(PageNotes::Store& notes);

}  // namespace NotesPage
