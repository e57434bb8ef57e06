#include "notes/page_notes.h"

namespace PageNotes {

// Highlights come with the notes work.
void Apply(BrowserTab&, const std::string&) {}
std::string ScrollScript(const std::string&) { return ""; }

}  // namespace PageNotes
