#pragma once
// The index of visited pages of the address bar: address, title, last visit
// and number of visits of every loaded http or https page, at most 800 learned
// pages. Kept in "pages.txt" (title TAB "time visits address"), loaded on first
// use (no more than its newest 2,000 rows, the last) or seeded from the
// history, and written 3,000 ms after the first change of a burst, or at quit.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/burst_save.h"

namespace PageIndex {

struct Page {
  std::string url;
  std::string title;
  double time = 0;
  int visits = 1;
};

// The index of one profile: its pages as read or learned, the save that a
// change scheduled (cancelled with the store), and a lookup by address.
struct Store {
  std::vector<Page> pages;
  bool loaded = false;
  BurstSave save;
  // Case-folded address -> first entry with it; rebuilt after entries go.
  std::unordered_map<std::string, int> by_url;
  bool by_url_stale = true;
};
// The index of the profile in use; the application points this at the
// profile's, and until then it gives a store of its own.
Store& Current();
void UseStore(std::function<Store&()> store);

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
// The same for an address already folded (platform::text::CaseFold).
int IndexOfFolded(const std::string& folded);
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
// Reads the file and picks its rows on a worker; a use of the index before
// that is done waits for the rest of it. A first run's seeding from the
// history happens at once.
void LoadOffLoop();
// Whether such a reading has yet to be taken.
bool Loading();
void Save();

namespace testing {
// Forgets the index, its load state and a pending save, as at the start of a run.
void Reset();
}  // namespace testing

}  // namespace PageIndex
