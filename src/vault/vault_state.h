#pragma once
// What the vault module holds for the run, shared by its source files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "vault/vault.h"

namespace Vault::detail {

// What tells whether the vault file was replaced since it was looked at.
// Size and time alone may not: a file of the same length written within the
// same tick of the file system's clock, or put there by a tool that keeps
// the times it copies. Every sealing draws a fresh vector, which the head
// of the file holds.
struct FileMark {
  bool exists = false;
  std::uintmax_t size = 0;
  long long time = 0;
  std::string head;
  bool operator==(const FileMark&) const = default;
};
// Outside State: an optional of a nested type with member defaults cannot be
// made while its enclosing type is still being defined (clang).
struct KnownSiteRows {
  std::string host;
  std::uint64_t version = 0;
  std::vector<std::size_t> rows;
  int exact = 0;
};
struct State {
  std::vector<Entry> entries;
  // The vault file as this process last read or wrote it, while the entries
  // hold all it holds: a save finding it still there has nothing to merge.
  std::optional<FileMark> file_mark;
  Tombstones purged;
  std::optional<Secret> key;  // held exactly while the vault is open
  double unlocked_at = 0;
  // This open period read the backup because the vault file could not be read:
  // its saves leave the backup alone, as it may be the only good copy.
  bool keep_backup = false;
  std::string file_notice;
  // The last save or import wrote nothing, as the vault would have passed its bound.
  bool too_large = false;
  // Moves with every change of the entries, the tombstones, the ids dropped or
  // the key: a copy worked on elsewhere is still the vault while it stays.
  std::uint64_t generation = 0;
  // Ids (lower case) of entries dropped here since the vault file was last
  // read or written: the file may still hold them, and they are not taken back.
  std::set<std::string> dropped;

  // A vault file being read off the loop (the vault locked meanwhile), and
  // whether a lock or another opening came in the while and the read was dropped.
  bool opening = false;
  bool open_dropped = false;
  // The generation as the last opening left it: the vault is then what its file held.
  std::uint64_t read_generation = ~std::uint64_t(0);

  // Unlock, watch and password sync.
  bool key_synced = false;  // the key is one that the cloud copy shares
  std::string sync_status;
  std::uint64_t watch_timer = 0;
  double last_watch = 0;   // stamp of the last watch step
  double last_sync = 0;    // when the watch last merged
  double remote_seen = 0;  // the copy's time when last read or written here

  // The known-host index: parallel rows.
  std::vector<std::string> known_hosts, known_users;
  std::vector<double> known_stamps;
  bool known_loaded = false;
  // Moves whenever the rows change: the scores of a site stay good until then.
  std::uint64_t known_version = 0;
  // The rows of the last site asked for, best first, with how many are of its exact host.
  using SiteRows = KnownSiteRows;
  std::optional<SiteRows> known_site;
  std::optional<Secret> index_key;
  bool index_key_failed = false;
  // What the index file held when this process last wrote or read it: a
  // digest of its rows as the file puts them, and the file's size and time.
  struct IndexMark {
    std::uint64_t rows = 0;
    std::uintmax_t size = 0;
    long long time = 0;
    bool operator==(const IndexMark&) const = default;
  };
  std::optional<IndexMark> index_mark;
};

State& S();
// Notes a change of what the generation follows.
inline void Changed() { ++S().generation; }
// The most entries an import copied or let go of in one turn of the loop, for the tests.
inline std::size_t largest_loop_turn = 0;
// Handed the entries of each vault file read, on the thread that reads it (SetReadWatcher).
inline std::function<void(const std::vector<Entry>&)> read_watcher;
// Run on the thread that reads a vault file, before it reads, for the tests.
inline std::function<void()> read_hook;
// Rows of the known-host index scored for a site, for the tests.
inline std::uint64_t known_rows_scored = 0;
// Saves that read the vault file to merge it, for the tests.
inline int files_merged = 0;
// Entries a merge looked at for one of the copy's logins to adopt, for the tests.
inline int adoption_looks = 0;

// Files of the data folder.
inline constexpr const char* kVaultFile = "coffre.dorvvault";
inline constexpr const char* kBackupFile = "coffre.precedent";
inline constexpr const char* kLockFile = "coffre.verrou";
inline constexpr const char* kIndexFile = "coffre.index";
// The largest vault file a save or an import writes: the largest import the
// wizard reads (32 MB of logins) makes a vault of some 55 MB. One that would
// pass it is refused before anything changes (testing::SetMaxFileSize moves it).
inline constexpr std::uintmax_t kMaxFileSize = 128u << 20;
inline std::uintmax_t max_file_size = kMaxFileSize;
// The largest file read. Earlier versions wrote past the writer's bound; such
// a vault still opens, and a save may shrink it. Anything far larger is not ours.
inline std::uintmax_t MaxReadSize() { return max_file_size * 4; }
// Whether a vault text of size bytes may replace a file of old_size (0: none):
// within the bound, or no larger than a file that earlier versions made.
inline bool WithinBound(std::uintmax_t size, std::uintmax_t old_size) {
  return size <= max_file_size || (size <= old_size && size <= MaxReadSize());
}
std::filesystem::path DataFile(const std::string& name);

// Empties the entries, wiping their secrets.
void ClearEntries();

// The open vault's entries by id, letter case ignored as IndexOfID ignores
// it, made in one pass: a merge or a bulk command looks up each of many ids
// without a pass over the whole vault for each.
class Positions {
 public:
  Positions();
  // The first entry with that id, as IndexOfID finds it, not counting those
  // marked dropped; -1 for none.
  int Find(std::string_view id) const;
  // Entry i was appended.
  void Added(std::size_t i);
  // Entry i took another id.
  void Renamed(std::size_t i, std::string_view old_id);
  // Marks entry i to go at the next DropMarked.
  void Mark(std::size_t i);
  bool Marked(std::size_t i) const { return i < marked_.size() && marked_[i]; }
  // Drops the entries marked (as DropAt drops each) in one pass; the positions are made anew.
  void DropMarked();

 private:
  void Make();
  std::unordered_map<std::string, std::vector<std::size_t>> at_;
  std::vector<bool> marked_;
  bool any_marked_ = false;
};

// Brings entries and tombstones read from another copy of the vault into the
// open vault by ids, stamps and tombstones; entries dropped here since the
// last read or write stay out. With adopt, a live entry whose id the copy
// lacks takes the id of the copy's entry for the same login. True when the
// vault changed in memory.
bool MergeEntries(std::vector<Entry>& objects, const Tombstones& stones, bool adopt);

// The vault text of those entries and tombstones sealed under key, as the
// vault file holds it; empty when sealing fails. Touches no state: it may run
// off the loop.
std::string SealedText(const std::vector<Entry>& entries, const Tombstones& purges, std::string_view key);
// The same text handed to out piece by piece as it is sealed; false when
// sealing or out failed.
bool WriteSealedText(const std::vector<Entry>& entries, const Tombstones& purges, std::string_view key,
                     const std::function<bool(std::string_view)>& out);

// The known-host rows of entries, as RememberHosts makes them.
struct KnownRows {
  std::vector<std::string> hosts, users;
  std::vector<double> stamps;
};
KnownRows KnownRowsOf(const std::vector<Entry>& entries);
// The index file's text of those rows sealed under key, handed to out piece by piece.
bool WriteIndexText(const std::vector<std::string>& hosts, const std::vector<std::string>& users,
                    const std::vector<double>& stamps, std::string_view key,
                    const std::function<bool(std::string_view)>& out);
// Makes the rows the index's (rows gets the old ones).
void TakeKnownRows(KnownRows& rows);

FileMark MarkOfFile();
// Merges into memory what other processes wrote to the vault file since this
// one last read or wrote it, as a save does (not read again when it is the
// file this one last read or wrote); the mark of the file merged.
FileMark TakeInFile();

// A vault made off the loop: its entries, its file and its known-host index
// written beforehand and waiting to be put in place.
struct Prepared {
  std::vector<Entry> entries;
  std::unique_ptr<platform::files::PendingFile> file;    // the vault text of entries
  std::unique_ptr<platform::files::PendingFile> remote;  // the same for the cloud copy, when sync was on
  std::unique_ptr<platform::files::PendingFile> index;   // the index of known, when its key was there
  KnownRows known;
  ~Prepared();
};
// Puts a prepared vault in place as Save would have written it (the old file
// becoming the backup) and makes its entries the vault's. With nothing
// changed: kStale when the file is no longer the one marked, kFailed when it
// cannot be written.
enum class Written { kDone, kStale, kFailed };
Written WriteSealed(Prepared& made, const FileMark& mark);

// PushRemote with the copy put in place by replace, given its path; false is a failure.
void PushRemoteWith(const std::function<bool(const std::filesystem::path&)>& replace);

// The turn of this process at the vault's files: the processes of the program
// (each web app is one) read, merge and write them one after another. Nested
// turns in one process take the lock once.
class FileTurn {
 public:
  FileTurn();
  ~FileTurn();
  FileTurn(const FileTurn&) = delete;
  FileTurn& operator=(const FileTurn&) = delete;
  bool Held() const;

 private:
  std::optional<platform::files::FileLock> lock_;
};

}  // namespace Vault::detail
