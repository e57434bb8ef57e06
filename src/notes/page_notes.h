#pragma once
// Highlights and notes laid on passages of web pages.

#include <string>

class BrowserTab;

namespace PageNotes {

// Lays the page's highlights on an http or https page that has some.
void Apply(BrowserTab& tab, const std::string& url);
// The page script that finds the highlight with that id and scrolls it into view.
std::string ScrollScript(const std::string& id);

}  // namespace PageNotes
