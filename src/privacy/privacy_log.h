#pragma once
// Per-day counts of blocked trackers and pop-ups, by the site the user was
// on, kept for about two months in "privacy-log.txt" (day TAB site TAB count).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop.h"

namespace PrivacyLog {

struct Row {
  std::int64_t day = 0;  // days since 1 January 1970, UTC
  std::string site;
  std::int64_t count = 0;
};

// The log of one profile: its rows, and the save they wait for (cancelled with the store).
struct Store {
  std::vector<Row> rows;
  std::vector<Row> on_disk;  // the rows as this process last read or wrote the file
  bool loaded = false;
  bool save_pending = false;
  bool saved_once = false;
  std::int64_t last_save = 0;
  platform::TimerId save_timer = 0;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();
};
// The log of the profile in use; the application points this at the
// profile's, and until then it gives a store of its own.
Store& Current();
void UseStore(std::function<Store&()> store);

// Today's day number, by the wall clock.
std::int64_t DayNumber();
// The site label of an address: its host key without a further leading
// "www."; empty when the address has no host.
std::string HostLabel(std::string_view url);
// Counts one block for today and the site of an http or https address, then
// saves soon.
void Record(const std::string& url);
// The blocks of today and the six days before for a site (letter case
// ignored); for an empty label, for all sites.
std::int64_t WeekFor(std::string_view label);
// The n sites with most blocks in those seven days, as "label (total)" joined
// by ", "; empty when there is none.
std::string TopSites(int n);
// Reads the file once per run, keeping the rows of the last 61 day numbers.
void Load();
// Writes every row, replacing the file.
void Save();
// Writes now, unless the last write is less than 15 s old: then once, 15 s
// after the first of the blocks that came meanwhile.
void SaveSoon();
// The deferred write.
void SaveNow();
// Writes a deferred save now; called at quit.
void Flush();
// Forgets every row and writes the file empty, with no copy of it that an
// interrupted write left: the sites of the log go with the history.
void Clear();
// The rows in memory, in order.
const std::vector<Row>& Rows();

namespace testing {
// Forgets everything, as a new run; a pending save is dropped.
void Reset();
}  // namespace testing

}  // namespace PrivacyLog
