/*
 * Keeps the vault's entries in memory and changes them, one at a time or by a list of ids. The
 * functions share one State, reached through S(), and mostly name an entry by its position in the
 * entries vector, which holds only until entries are added or dropped. Trashing just stamps an
 * entry; purging removes it and records its id with a time in Purges(). Add, Update and the trash,
 * restore and purge functions save by themselves, while SetLeak leaves that to SaveLeaks. For
 * lists of ids, Positions spares a full search for each id.
 */
#include "vault/vault.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "core/host_key.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/text_case.h"
#include "vault/vault_crypto.h"
#include "vault/vault_state.h"

namespace Vault {

namespace detail {

State& S() { return StoreSource<State>::Shared().Get(); }

std::filesystem::path DataFile(const std::string& name) { return Settings::DataFolder() / name; }

void ClearEntries() {
  Changed();
  S().file_mark.reset();
  // The secrets are cleared one by one before the vector lets go of its entries.
  for (Entry& e : S().entries) {
    e.pass.Clear();
    e.notes.Clear();
    e.otp.Clear();
  }
  S().entries.clear();
}

namespace {

// Equal for two ids exactly when Text::EqualsNoCase holds for them.
std::string IdKey(std::string_view id) {
  // Ids from NewID are plain ASCII and take the short way; others need the full case folding to
  // compare equal.
  const bool ascii = std::all_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? Text::LowerAscii(id) : platform::text::CaseFold(id);
}

}  // namespace

Positions::Positions() { Make(); }

void Positions::Make() {
  at_.clear();
  const std::vector<Entry>& entries = S().entries;
  at_.reserve(entries.size());
  // Going up through the entries keeps each list of positions ascending, which Find relies on.
  // Entries that share an id all stay listed.
  for (std::size_t i = 0; i < entries.size(); ++i) at_[IdKey(entries[i].id)].push_back(i);
  marked_.assign(entries.size(), false);
  any_marked_ = false;
}

// Gives the lowest unmarked position, as a search from the front would if the marked entries were
// already gone. With an id at 2 and 7 and 2 marked, the answer is 7; with both marked, -1.
int Positions::Find(std::string_view id) const {
  const auto found = at_.find(IdKey(id));
  if (found == at_.end()) return -1;
  for (std::size_t i : found->second)
    if (!Marked(i)) return int(i);
  return -1;
}

// To be called once the entry is in the vector, since its id is read from there.
void Positions::Added(std::size_t i) {
  at_[IdKey(S().entries[i].id)].push_back(i);  // the last position: the list stays in order
  if (marked_.size() <= i) marked_.resize(i + 1, false);
}

// To be called after the entry has its new id; the old one is passed in because the entry no
// longer holds it.
void Positions::Renamed(std::size_t i, std::string_view old_id) {
  if (const auto old = at_.find(IdKey(old_id)); old != at_.end()) std::erase(old->second, i);
  std::vector<std::size_t>& now = at_[IdKey(S().entries[i].id)];
  // Inserted in order, so that Find still meets the lowest position first: 4 goes between 1 and 6.
  now.insert(std::lower_bound(now.begin(), now.end(), i), i);
}

// Only flags the entry. Nothing moves until DropMarked, so the positions already listed stay
// right.
void Positions::Mark(std::size_t i) {
  if (i >= marked_.size()) return;
  marked_[i] = true;
  any_marked_ = true;
}

// Closes all the gaps in one pass instead of shifting the rest for each entry dropped. With A B C
// D and B marked, C moves to 1, D to 2, and the vector is cut to 3.
void Positions::DropMarked() {
  if (!any_marked_) return;
  Changed();
  std::vector<Entry>& entries = S().entries;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (Marked(i)) {
      S().dropped.insert(Text::Lower(entries[i].id));
      continue;
    }
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.resize(kept);
  // The entries have moved, so the lists and marks are made anew.
  Make();
}

}  // namespace detail

void UseState(std::function<detail::State&()> state) { StoreSource<detail::State>::Shared().Use(std::move(state)); }

namespace {

using detail::S;

// The reading functions throw on a bad index, whereas Update, Trash, Restore and Purge return
// false.
const Entry& At(int i) {
  if (i < 0 || std::size_t(i) >= S().entries.size()) throw std::out_of_range("no vault entry at this index");
  return S().entries[std::size_t(i)];
}

bool Valid(int i) { return i >= 0 && std::size_t(i) < S().entries.size(); }

}  // namespace

int Count() { return int(S().entries.size()); }
std::string IDAt(int i) { return At(i).id; }
std::string TitleAt(int i) { return At(i).title; }
std::string URLAt(int i) { return At(i).url; }
std::string UserAt(int i) { return At(i).user; }
Secret PassAt(int i) { return At(i).pass; }
Secret NotesAt(int i) { return At(i).notes; }
Secret OTPAt(int i) { return At(i).otp; }
double ModifiedAt(int i) { return At(i).modified; }
double DeletedAt(int i) { return At(i).deleted; }
long long LeakAt(int i) { return At(i).leak; }
std::string HostAt(int i) { return HostOfURL(At(i).url); }
// The reference points into the entries vector: adding or dropping entries can leave it dangling.
const Entry& EntryAt(int i) { return At(i); }

namespace {
int id_scans = 0;
}  // namespace

// Goes through the entries from the front, trashed ones included, and gives the first match. The
// batch functions use Positions instead, so that long lists do not repeat this search.
int IndexOfID(const std::string& id) {
  ++id_scans;
  for (std::size_t i = 0; i < S().entries.size(); ++i)
    if (Text::EqualsNoCase(S().entries[i].id, id)) return int(i);
  return -1;
}

bool Exists() { return platform::files::Exists(detail::DataFile(detail::kVaultFile)); }

double Stamp() { return platform::WallSeconds(); }

// Eight random bytes become 16 upper-case hex digits. Without random bytes the id is the current
// time as text.
std::string NewID() {
  std::optional<Secret> bytes = VaultCrypto::RandomBytes(8);
  if (!bytes) return Numbers::Str(Stamp());
  std::string id;
  char digits[3];
  for (char byte : bytes->view()) {
    // The cast keeps a byte such as F3 from being widened as a negative number where char is
    // signed: it would print as FFFFFFF3 and be cut to FF.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
    id += digits;
  }
  return id;
}

int FindExact(const std::string& host, const std::string& user) {
  for (std::size_t i = 0; i < S().entries.size(); ++i) {
    const Entry& e = S().entries[i];
    if (e.deleted != 0) continue;
    if (Text::EqualsNoCase(e.user, user) && Text::EqualsNoCase(HostOfURL(e.url), host)) return int(i);
  }
  return -1;
}

// An insertion sort, newest first. The strict comparison leaves equal times in their order:
// positions 0, 1, 2 with times 5, 9, 5 become 1, 0, 2.
void SortByRecent(std::vector<int>& list) {
  for (std::size_t k = 1; k < list.size(); ++k) {
    const int moving = list[k];
    std::size_t j = k;
    while (j > 0 && ModifiedAt(list[j - 1]) < ModifiedAt(moving)) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = moving;
  }
}

int Add(const std::string& title, const std::string& url, const std::string& user, std::string_view pass,
        std::string_view notes, std::string_view otp) {
  Entry e;
  e.id = NewID();
  e.title = title;
  e.url = url;
  e.user = user;
  e.pass = Secret(pass);
  e.notes = Secret(notes);
  e.otp = Secret(otp);
  e.modified = Stamp();
  // Copied before the move below, which takes the entry's own id away.
  const std::string id = e.id;
  S().entries.push_back(std::move(e));
  // Looked up by id, so the answer does not depend on the entry still being the last one after the
  // save.
  if (Save()) return IndexOfID(id);
  if (int at = IndexOfID(id); at >= 0) DropAt(at);
  return -1;
}

bool Update(int i, const std::string& title, const std::string& url, const std::string& user,
            std::string_view pass, std::string_view notes, std::string_view otp) {
  if (!Valid(i)) return false;
  Entry& e = S().entries[std::size_t(i)];
  // A full copy, secrets included, for putting the entry back if the save fails for size.
  Entry before = e;
  e.title = title;
  e.url = url;
  e.user = user;
  // Exact: a password changed only in letter case is another password.
  if (e.pass.view() != pass) e.leak = -1;
  // Must follow the comparison above, which needs the old password to tell whether the leak count
  // still applies.
  e.pass = Secret(pass);
  e.notes = Secret(notes);
  e.otp = Secret(otp);
  e.modified = Stamp();
  if (Save()) return true;
  // A change that the file could not hold is taken back.
  detail::Changed();
  // The entry is sought again by id rather than through e, which may no longer be valid after
  // Save. Only a vault that is too large brings the old values back; after another failure the new
  // ones stay in memory.
  if (const int at = IndexOfID(before.id); S().too_large && at >= 0) S().entries[std::size_t(at)] = std::move(before);
  return false;
}

bool Trash(int i) {
  if (!Valid(i)) return false;
  // The entry keeps its position and its modified time; a deleted value other than 0 is what marks
  // it as trashed.
  S().entries[std::size_t(i)].deleted = Stamp();
  return Save();
}

bool Restore(int i) {
  if (!Valid(i)) return false;
  Entry& e = S().entries[std::size_t(i)];
  e.deleted = 0;
  // A fresh time makes the restored entry sort among the recent ones.
  e.modified = Stamp();
  return Save();
}

bool Purge(int i) {
  if (!Valid(i)) return false;
  // The id is recorded first, as DropAt removes the entry that holds it.
  Purges()[S().entries[std::size_t(i)].id] = Stamp();
  DropAt(i);
  return Save();
}

int TrashIDs(const std::vector<std::string>& ids) {
  const double now = Stamp();
  int count = 0;
  const detail::Positions positions;
  for (const std::string& id : ids) {
    const int i = positions.Find(id);
    // An id given twice counts once: the first pass has already set deleted.
    if (i < 0 || S().entries[std::size_t(i)].deleted != 0) continue;
    S().entries[std::size_t(i)].deleted = now;
    ++count;
  }
  // One save serves the whole list. The result counts the entries marked, whatever the save
  // returns.
  if (count > 0) Save();
  return count;
}

int RestoreIDs(const std::vector<std::string>& ids) {
  const double now = Stamp();
  int count = 0;
  const detail::Positions positions;
  for (const std::string& id : ids) {
    const int i = positions.Find(id);
    if (i < 0 || !(S().entries[std::size_t(i)].deleted > 0)) continue;
    S().entries[std::size_t(i)].deleted = 0;
    S().entries[std::size_t(i)].modified = now;
    ++count;
  }
  if (count > 0) Save();
  return count;
}

int PurgeIDs(const std::vector<std::string>& ids) {
  const double now = Stamp();
  int count = 0;
  detail::Positions positions;
  for (const std::string& id : ids) {
    const int i = positions.Find(id);
    if (i < 0) continue;
    Purges()[S().entries[std::size_t(i)].id] = now;
    // Marked rather than erased, so the remaining positions hold during the loop and a repeated id
    // does not find the same entry again.
    positions.Mark(std::size_t(i));
    ++count;
  }
  // Must come before the save, or the purged entries would still be among those saved.
  positions.DropMarked();
  if (count > 0) Save();
  return count;
}

// Does not save, so that many counts can be set and then written once. A bad index sets nothing.
void SetLeak(int i, long long count) {
  detail::Changed();
  if (Valid(i)) S().entries[std::size_t(i)].leak = count;
}

bool SaveLeaks() { return Save(); }

void DropAt(int i) {
  if (!Valid(i)) throw std::out_of_range("no vault entry at this index");
  detail::Changed();
  // Taken before the erase, and in lower case as in DropMarked. Every later entry then moves down
  // by one.
  S().dropped.insert(Text::Lower(S().entries[std::size_t(i)].id));
  S().entries.erase(S().entries.begin() + i);
}

Tombstones& Purges() { return S().purged; }

void SetReadWatcher(std::function<void(const std::vector<Entry>&)> watcher) {
  detail::read_watcher = std::move(watcher);
}

bool AsLastRead() { return S().key && S().generation == S().read_generation; }

namespace testing {

void Reset() {
  Lock();
  detail::State& s = S();
  s.known_hosts.clear();
  s.known_users.clear();
  s.known_stamps.clear();
  s.known_loaded = false;
  // Raised, not set back to zero: SiteOf takes a cached result with an equal version and host as
  // current.
  ++s.known_version;
  s.known_site.reset();
  detail::known_rows_scored = 0;
  s.index_mark.reset();
  if (s.index_key) s.index_key->Clear();
  s.index_key.reset();
  s.index_key_failed = false;
  s.file_notice.clear();
  s.too_large = false;
  detail::largest_loop_turn = 0;
  detail::max_file_size = detail::kMaxFileSize;
  // Cancelled while its number is still known; the next line forgets it.
  platform::CancelTimer(s.watch_timer);
  s.watch_timer = 0;
  s.sync_status.clear();
  s.last_watch = s.last_sync = s.remote_seen = 0;
}

// With a key set here, IndexKey returns it without asking the keychain.
void SetIndexKey(Secret key) {
  S().index_key = std::move(key);
  S().index_key_failed = false;
}

void SetMaxFileSize(std::uintmax_t bytes) { detail::max_file_size = bytes > 0 ? bytes : detail::kMaxFileSize; }

int IdScans() { return id_scans; }
void SetReadHook(std::function<void()> hook) { detail::read_hook = std::move(hook); }
std::uint64_t KnownRowsScored() { return detail::known_rows_scored; }

std::size_t LargestLoopTurn() { return detail::largest_loop_turn; }

int FilesMerged() { return detail::files_merged; }

int AdoptionLooks() { return detail::adoption_looks; }

}  // namespace testing

}  // namespace Vault
