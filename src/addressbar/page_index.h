#pragma once
// The index of visited pages of the address bar: address, title, last visit
// and number of visits of every loaded http or https page, at most 800 learned
// pages. Kept in "pages.txt" (title TAB "time visits address"), loaded on first
// use or seeded from the history, and written 3,000 ms after the first change
// of a burst, or at quit.

#include <string>

namespace PageIndex {

// Records one load of a page and schedules the save; nothing while the
// history setting is off or for addresses that are not web pages.
void Learn(const std::string& url, const std::string& title);
// The number of entries; loads the index first.
int Count();
// The accessors by index read entries 0 to Count() - 1 without loading.
const std::string& UrlAt(int index);
const std::string& TitleAt(int index);
// Seconds since 1970 of the last visit; 0 for an entry seeded from the history.
double TimeAt(int index);
int VisitsAt(int index);
// The first entry with that address (letter case ignored); -1 when none.
int IndexOfURL(const std::string& url);
// The lower-case host of an http or https address without "www.", user and
// port; empty for other addresses. No further test.
std::string HostOf(const std::string& url);
// The title of the host's titled page with the shortest address; empty when none.
std::string TitleForHost(const std::string& host);
// Forgets every page and writes the empty file at once.
void Clear();
// Writes now when a save is scheduled (at quit).
void Flush();

void EnsureLoaded();
void Save();

namespace testing {
// Forgets the index, its load state and a pending save, as at the start of a run.
void Reset();
}  // namespace testing

}  // namespace PageIndex
