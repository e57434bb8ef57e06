#pragma once
// The windows and tabs open when the program restarts itself (after an
// update, a change of language): written just before it quits and read by
// the run it starts, whatever the start-up choice, so that nothing the user
// had open is lost to the restart. "relance.txt": a "fenetre" line begins
// each browser window, then one "onglet" TAB address per tab.

#include <optional>
#include <string>
#include <vector>

namespace RestartSession {

// Writes the session tabs of every open browser window, window by window.
bool Save();
// In a run started by a restart, the tabs of the next window to bring back
// (the file is read at the first call and then removed); none when every
// window has been brought back, or in any other run.
std::optional<std::vector<std::string>> TakeWindow();
// Whether windows are still to be brought back.
bool MoreWindows();

// The file's text for these windows, and the windows of a text.
std::string Text(const std::vector<std::vector<std::string>>& windows);
std::vector<std::vector<std::string>> Parse(const std::string& text);

namespace testing {
// Forgets what was read, as at the start of a run.
void Reset();
}  // namespace testing

}  // namespace RestartSession
