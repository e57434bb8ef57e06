#pragma once
// The dark style sheets of the internal pages, one per page word.

#include <string>
#include <string_view>

namespace ThemeCSS {

// The dark sheet of a page word ("newtab", "history", "notes", "bookmark",
// "tabsearch", "taboverview", "sitedata", "prefs", "feedback", "qr",
// "password", "passwordform"), or "" for any other word. Whole words only.
// The new-tab sheet hangs on the page's own night class; the others on the
// dark appearance, so an open page follows a change of look by itself.
std::string ForPage(std::string_view word);

// Whether the word is one of the twelve.
bool IsPageWord(std::string_view word);

}  // namespace ThemeCSS
