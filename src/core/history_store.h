#pragma once
// The history store: three parallel lists, newest first, kept in
// "historique.txt" (title TAB address TAB whole seconds per line: one file,
// replaced in one step, so that no reader pairs a list with the times of
// another version), with a deferred save.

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
// Writes the file now (not in a web-app process) and tells the history hook
// (the history sync). False when it could not be written.
bool SaveHistoryFile();
// Reads the file's first 2,000 entries (no more are ever kept), appending to
// the titles and addresses, the times aligned to them. A file of an older
// version, with no times on its lines, takes them from "historique-dates.txt"
// only when that was written with this very list (or names none).
void LoadHistory();
// Reads the files unless the lists already hold them; whatever turns recording
// on, records a visit or merges the lists calls it first.
void EnsureHistoryLoaded();
// Removes the newest entry of that address (letter case ignored) whose time
// lies within 1,500 ms of timeMs, and saves at once.
void RemoveHistoryEntry(const std::string& url, double timeMs);
// Forgets every trace of visits: the core's own, then through the hook the
// services' (habits, page index, probe cookies, download log), with the
// copies of their files that interrupted saves left.
void ClearHistory();

}  // namespace Settings
