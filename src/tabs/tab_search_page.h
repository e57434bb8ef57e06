#pragma once
// The tab search page: a card over all windows of one privacy that lists
// their tabs to filter, jump to or close. The page is written into the
// private temporary folder when the card opens and deleted when it closes.

#include <string>

class TabSearchWindow;

namespace TabSearchPage {

inline constexpr const char* kFileName = "rezuvid_onglets.html";

// The open tab search window, or null: there is never more than one.
extern TabSearchWindow* Current;

// The page's data: "[", the tab list pieces of the main windows of that
// privacy joined by "," (windows without tabs left out), "]". Each window is
// named by its number in the list of main windows (MainWindows::IdOf), which
// stays its own while it is open.
std::string DataJS(bool private_windows);
// The page with its two placeholders, translated and themed.
std::string Template();
// Writes the page with the data and the glass flag, for private windows into
// their own folder; returns its address, "" when the file could not be written.
std::string WritePage(bool private_windows, bool glass);
// Deletes the page file of that kind of window; any failure is ignored.
void DeletePage(bool private_windows);

}  // namespace TabSearchPage
