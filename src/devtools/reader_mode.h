#pragma once
// The reader view lives in the page: one script lays the article alone over
// the page in a readable column, and the same script run again takes it away.
// While it is open the page has window.__dorvReader.

#include <string>

namespace ReaderMode {

// The toggling script, in the interface language.
std::string Script();
// Page-script helpers shared with reading aloud: txt(e), the element's text
// with white space collapsed, and pick(), the element holding the article.
std::string ContentPickerJS();
// Answers "1" while the view is open in the page, else "0".
std::string ProbeScript();

}  // namespace ReaderMode
