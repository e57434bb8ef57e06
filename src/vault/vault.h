#pragma once
// The password vault: the saved logins while it is open, their edits, the
// sealed vault file and the known-host index. The vault is open exactly while
// its key is held; it is then filled from the file, and every edit writes the
// whole file again. Passwords, notes, one-time-code secrets and the keys live
// in memory that is wiped when released, and locking wipes them.
//
// The known-host index (host, user name and stamp of every live login) has a
// file and a key of its own, so that it can be read while the vault is locked.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto.h"

namespace Vault {

using platform::crypto::Secret;

// One saved login.
struct Entry {
  std::string id, title, url, user;
  Secret pass, notes, otp;
  double modified = 0;  // seconds since 1970
  double deleted = 0;   // 0: live; else the moment it went to the trash
  long long leak = -1;  // times the breach check found the password; -1: not checked
};

// ---- entries ----
// Entry i in the order entries were added or read. An index outside
// 0 .. Count()-1 given to an accessor throws std::out_of_range.
int Count();  // trashed entries included; 0 while locked
std::string IDAt(int i);
std::string TitleAt(int i);
std::string URLAt(int i);
std::string UserAt(int i);
// The secrets come as Secret, wiped when the caller lets them go.
Secret PassAt(int i);
Secret NotesAt(int i);
Secret OTPAt(int i);
double ModifiedAt(int i);
double DeletedAt(int i);
long long LeakAt(int i);
// The host of the entry's site address (HostOfURL).
std::string HostAt(int i);
// Entry i itself, for a reader of many entries that copies none of them;
// valid until the vault next changes.
const Entry& EntryAt(int i);
// The first entry with that id (letter case ignored), -1 when none.
int IndexOfID(const std::string& id);
// The vault file exists in the data folder (also while locked).
bool Exists();

// Seconds since 1970 with fractions; every stamp of the vault.
double Stamp();
// 16 upper-case hexadecimal digits from 8 random bytes.
std::string NewID();

// The first live entry with that user name (letter case ignored) whose site
// address has the host h (a HostOfURL); -1 when none.
int FindExact(const std::string& host, const std::string& user);
// Sorts entry indexes in place, most recently modified first; equal stamps keep their order.
void SortByRecent(std::vector<int>& list);

// ---- edits; each saves the whole vault ----
// Appends a live entry and saves; the entry's index after the save, or -1 when
// the save failed (the vault is locked, or the file could not be written), in
// which case the entry is taken back.
int Add(const std::string& title, const std::string& url, const std::string& user, std::string_view pass,
        std::string_view notes, std::string_view otp);
// False for an index outside the entries. A new password (compared exactly)
// clears the breach count. The change stays in memory when the save fails,
// unless the vault file could not have held it (SaveRefusal).
bool Update(int i, const std::string& title, const std::string& url, const std::string& user,
            std::string_view pass, std::string_view notes, std::string_view otp);
bool Trash(int i);    // trash stamp to now, also for an entry already there
bool Restore(int i);  // out of the trash, modified now
bool Purge(int i);    // removed, leaving a tombstone for the copies elsewhere
// Batch forms: one stamp, at most one save; the number of entries changed.
int TrashIDs(const std::vector<std::string>& ids);    // live entries only
int RestoreIDs(const std::vector<std::string>& ids);  // trashed entries only
int PurgeIDs(const std::vector<std::string>& ids);
void SetLeak(int i, long long count);  // no save: see SaveLeaks
bool SaveLeaks();
void DropAt(int i);  // no save, no tombstone

// ---- the vault file ----
// Tombstones of purged entries: id to the stamp of the purge.
using Tombstones = std::map<std::string, double>;
Tombstones& Purges();
// Writes the whole vault, keeping the previous file as the backup; false while
// locked, when the file could not be replaced (the old one then stays whole),
// or when it would pass the size the reader takes (SaveRefusal says so).
// Other processes of the program (web apps) save the same file: a save holds
// the vault's lock file while it reads the file, merges into memory what they
// added, changed or purged since (never an entry purged or dropped here), and
// writes.
bool Save();
// Fills the vault from its file or, when that cannot be read with the key,
// from the backup; then the unreadable file is set aside under a dated name,
// a copy of the backup takes its place, TakeFileNotice tells of it once, and
// no save of this open period replaces the backup. False when neither can be
// read; nothing changes then.
bool ReadFile();
// Reads one file of the data folder into the vault; false leaves it unchanged.
// The file is read, opened and parsed on a worker thread while the loop goes
// on turning; the vault is locked meanwhile, and a lock or another opening
// made in the while wins over the read, which is then dropped.
bool ReadVaultFile(const std::string& name);
// Hands watcher the entries of each vault file read, on the thread that reads
// it, once they are what the vault will hold: a window makes what it shows of
// them there (nothing: none). See AsLastRead.
void SetReadWatcher(std::function<void(const std::vector<Entry>&)> watcher);
// The vault holds what the last read handed the watcher: nothing changed since.
bool AsLastRead();
// Checks, opens and parses a vault text under key: appends its entries (each
// member missing takes its default) and its tombstones. Touches no state of
// the vault. False when the text cannot be read under that key.
// An entry without an id gets a new one, unless keep_empty_ids is set.
bool DecodeContent(std::string_view text, std::string_view key, std::vector<Entry>& entries,
                   Tombstones& tombstones, bool keep_empty_ids = false);
// The words for the user when the last save or import wrote nothing because
// the vault would have passed the size its reader takes; "" otherwise.
std::string SaveRefusal();
// The words for the user about a vault file that was set aside at the last
// read, once: later calls give the empty text.
std::string TakeFileNotice();

// ---- the key; opening and locking ----
// How an attempt to open the vault ended; the numbers are those callers have
// always been given.
enum class Opened {
  kOpen = 0,
  kCancelled = 1,    // the user cancelled, or the session password was refused
  kNoCheck = 2,      // the session password check is not available
  kNoKeyring = 3,    // the keyring could not be used (VaultKeychain::LastStatus tells how)
  kUnreadable = 4,   // the vault file could not be read with the key
  kKeyMissing = 5,   // a vault exists but its key is missing
};
// Takes key as the vault key and, when the vault file exists, reads it;
// kUnreadable leaves the vault locked.
Opened OpenWithKey(Secret key);
// Gets the vault key from the keyring, or makes and stores one when there is
// neither a key nor a vault (here, or with password sync on, in the cloud
// folder), reads the vault file, merges the cloud copy and arms the watch.
// kOpen, kNoKeyring, kUnreadable or kKeyMissing. Never keeps a key anywhere
// but the keyring.
Opened OpenFromKeychain();
// Opens the vault after the user of the session has given the session's
// password, asked with reason, a phrase that ends the sentence "Entrez le mot
// de passe de votre session Mac pour {1}.". An open vault asks nothing and
// starts its auto-lock time again.
Opened Unlock(const std::string& reason);
// Wipes the key and every entry; the known-host index stays.
void Lock();
// A key is held; locks first when the auto-lock time has passed.
bool IsActive();
// The moment of the last unlock; 0 while locked.
double UnlockedAt();
// The words for an unlock that failed.
std::string ErrorText(Opened result);
// The state of password sync, in words for the preferences.
std::string SyncInfo();

// The watch: every second while the vault is open it locks the vault once
// the auto-lock time has passed, after a pause of more than 30 s (the machine
// slept), or when the screen is locked; and it merges the cloud copy at most
// once a minute.
void StartWatch();
void Watch();  // one step
bool WatchRunning();
bool ScreenLocked();

// ---- the cloud copy ----
// The vault file's twin in the cloud folder ("Dorv Web" in CloudFolder),
// which the user's own sync tool carries between machines. No keyring here
// carries the vault key along: a copy opens only on machines that hold the
// same key.
// Sync is on, the vault open and its key shared.
bool SyncActive();
// The copy's path, the folder "Dorv Web" made when missing; none when there
// is no cloud folder or it cannot be made.
std::optional<std::filesystem::path> RemoteVault();
// Writes the copy atomically; never over a copy that this key cannot open.
// Failures show in SyncInfo until an unlock reaches the keyring.
void PushRemote(const std::string& text);
// Merges a changed copy into the open vault by ids, stamps and tombstones;
// true when the vault changed in memory (the caller saves).
bool MergeRemote();

// ---- import ----
// Brings rows of logins (six lists of one length) into the open vault:
// added, updated or unchanged, then one save. The four counts: added,
// updated, unchanged, 1 when the save succeeded; empty while locked. An
// import that the vault file could not hold changes nothing (SaveRefusal).
std::vector<long long> ImportRecords(const std::vector<std::string>& titles,
                                     const std::vector<std::string>& urls,
                                     const std::vector<std::string>& users,
                                     const std::vector<std::string>& passwords,
                                     const std::vector<std::string>& notes,
                                     const std::vector<std::string>& secrets);

// One column of rows of logins: the texts end to end in one buffer, wiped
// when it goes, so that a copy of many rows is a few blocks.
class ImportColumn {
 public:
  ImportColumn() = default;
  ImportColumn(ImportColumn&&) = default;
  ImportColumn& operator=(ImportColumn&&) = default;
  ~ImportColumn();
  void Reserve(std::size_t rows, std::size_t bytes);
  void Add(std::string_view text);
  std::size_t size() const { return ends_.size(); }
  // The text of a row; "" past the last.
  std::string_view operator[](std::size_t row) const;

 private:
  void Grow(std::size_t bytes);

  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// Rows of logins for ImportRecordsOffLoop: six columns of one length.
struct ImportRows {
  ImportColumn titles, urls, users, passwords, notes, secrets;
};
// ImportRecords over such rows.
std::vector<long long> ImportRecords(const ImportRows& rows);

// The same import with the merge, the sealing and the writing of the vault
// file and its index on a worker thread, then their renames in place on the
// loop, and the counts handed to done there. The vault is copied for the
// worker a slice per turn of the loop, and what it held is let go of off the
// loop: no turn of the loop works on more than a few thousand entries. rows()
// is called once for each try, on the worker thread (the last try on the
// loop), never by two threads at once: what it reads must not change until
// done. When the vault changed meanwhile (an edit, a lock, another process's
// write), the try is dropped and made again over the vault as it now is, and
// after two such tries the import runs on the loop. Edits made meanwhile are
// never lost. made, when given, is handed the entries of each try's vault on
// the worker thread once its file is written (on the loop for an import that
// ends there); when done then reports the save, the vault holds exactly the
// entries of its last call.
void ImportRecordsOffLoop(std::function<ImportRows()> rows, std::function<void(std::vector<long long>)> done,
                          std::function<void(const std::vector<Entry>&)> made = {});

// ---- the known-host index ----
// Rebuilds the rows from the live entries and writes the index file.
void RememberHosts();
void WriteIndex();
// The index key; made (and stored in the keyring) only when create is set
// and the keyring has none.
std::optional<Secret> IndexKey(bool create);
void LoadIndex();
// Loads the index when it is not yet; whether its rows are valid.
bool KnownLoaded();
// The rows of the host's site, best first: the exact host before the others of
// its site, each most recent first.
void KnownMatches(const std::string& host, std::vector<std::string>& hosts, std::vector<std::string>& users);
int KnownExactCount(const std::string& host);
// The number of rows of the host's site; user gets the best row's user name.
int KnownFor(const std::string& host, std::string& user);
// The live entries of a host's site: those of the host itself (letter case
// ignored), then those of other hosts of the same site, each group most
// recent first. Empty for an empty host or while the vault is locked.
std::vector<int> FindForHost(const std::string& host);
// The first live entry of the address's host with that user name (letter case ignored), -1 when none.
int FindEntry(const std::string& address, const std::string& user);

namespace detail {
struct State;
}
// Where the module finds what it holds for the profile in use (the open
// vault's entries and key, the known-host index, the sync's watch): the
// application points it at the profile's; without that, a state of its own.
void UseState(std::function<detail::State&()> state);

namespace testing {
// Forgets everything the module holds, as at the start of a run (keys wiped).
void Reset();
// Uses this index key instead of asking the keyring.
void SetIndexKey(Secret key);
// The largest vault file written, in bytes, in place of the usual bound (0: back to it).
void SetMaxFileSize(std::uintmax_t bytes);
// The most entries an import copied or let go of in one turn of the loop.
std::size_t LargestLoopTurn();
// How many times an id was looked up by a pass over the whole vault.
int IdScans();
// Runs hook on the thread that reads the vault file at each opening, before it reads (nothing: none).
void SetReadHook(std::function<void()> hook);
// How many rows of the known-host index were scored for a site.
std::uint64_t KnownRowsScored();
// How many times a save read the vault file to merge it.
int FilesMerged();
// How many entries merges looked at for a login of the copy's to adopt.
int AdoptionLooks();
}  // namespace testing

}  // namespace Vault
