#pragma once
// Per-host visit habits of the address bar: a weighted visit count and the day
// of the last visit for every web host, ranked by a score that fades with
// time. Kept in "habitudes.txt" (host TAB count,day), loaded on first use or
// seeded from the history and the favorites, and written 3,000 ms after the
// first change of a burst, or at quit.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/burst_save.h"

class FavoritesStore;

namespace Habits {

struct Entry {
  std::string host;
  double count = 0;
  double last = 0;
};

// The habits of one profile: its hosts as read or learned, and the save that
// a change scheduled (cancelled with the store).
struct Store {
  std::vector<Entry> entries;
  bool loaded = false;
  BurstSave save;
};
// The habits of the profile in use; the application points this at the
// profile's, and until then it gives a store of its own.
Store& Current();
void UseStore(std::function<Store&()> store);

// Records one visit of the address's host (weight 3 when typed, else 1) and
// schedules the save; nothing while the history setting is off.
void Learn(const std::string& url, bool typed);
// Inline completion: the typed text as received followed by the rest of the
// best-scoring known host that is longer than it; empty when there is none.
std::string Suggest(const std::string& typed);
// The best-scoring known host that begins with the typed text; empty when none.
std::string BestHost(const std::string& typed);
// The n best-scoring hosts, best first.
std::vector<std::string> TopHosts(int n);
// The host key under which the address counts; empty when it does not count.
std::string HostFor(const std::string& url);
// Forgets every habit and writes the empty file at once.
void Clear();
// Writes now when a save is scheduled (at quit).
void Flush();
// The favorites whose hosts seed a first run's habits; the application points it at the profile's.
void UseFavorites(std::function<FavoritesStore&()> favorites);

// ---- the store itself ----
// Lower case, no "www.", port or user; empty for addresses that never count.
std::string HostOf(const std::string& url);
// Whether a host in lower case (WebAddress::SiteHostIn of an address in lower
// case) counts: HostOf gives it for its addresses.
bool Counts(std::string_view host);
// Adds the weight to the address's host, dated now.
void Add(const std::string& url, double weight);
// count / (1 + days since the last visit / 45).
double Score(int index);
// Seconds since 1970 / 86,400, fraction kept.
double Today();
void EnsureLoaded();
// EnsureLoaded once the favorites a first run seeds from are in: when their
// reading's worker has handed them over, never waiting for it.
void LoadOnceFavoritesAreIn();
// Above 400 hosts, drops the lowest scores down to 350.
void Prune();
void Save();

// The entries as they stand, for tests and the benchmark.
const std::vector<Entry>& Entries();

namespace testing {
// Forgets the store, its load state and a pending save, as at the start of a run.
void Reset();
}  // namespace testing

}  // namespace Habits
