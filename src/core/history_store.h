#pragma once
// The history store: three parallel lists, newest first, kept in
// "historique.txt" (title TAB address) and "historique-dates.txt" (whole
// seconds, then a line naming the list they belong to), with a deferred save.

#include <string>
#include <vector>

namespace Settings {

extern std::vector<std::string> HistTitles;
extern std::vector<std::string> HistURLs;
extern std::vector<double> HistTimes;  // seconds since 1970; 0 for none
extern bool HistSavePending;
// The lists hold the files' entries. They are read once recording is on: lists
// never read are no history the user emptied, and nothing may save or merge them.
extern bool HistLoaded;

// A save 2,500 ms later unless one is already scheduled.
void SaveHistoryLater();
// Writes now when a save is scheduled.
void FlushHistory();
// Writes both files now (not in a web-app process) and tells the history
// hook (the history sync). False when a file could not be written.
bool SaveHistoryFile();
// Reads both files, appending to the titles and addresses, the times aligned to them;
// the times only when the dates file was written with this very list (or by a
// version that did not say), never those of another version.
void LoadHistory();
// Reads the files unless the lists already hold them; whatever turns recording
// on, records a visit or merges the lists calls it first.
void EnsureHistoryLoaded();
// Removes the newest entry of that address (letter case ignored) whose time
// lies within 1,500 ms of timeMs, and saves at once.
void RemoveHistoryEntry(const std::string& url, double timeMs);
// Forgets every trace of visits: the core's own, then through the hook the
// services' (habits, page index, probe cookies, download log).
void ClearHistory();

}  // namespace Settings
