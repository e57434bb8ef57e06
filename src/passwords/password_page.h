#pragma once
// The password manager's page: the vault's entries as page data (never a
// password, a note or a one-time-code secret), written into the private
// temporary folder for the manager window to load.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vault/vault.h"

class PasswordWindow;

namespace PasswordPage {

inline constexpr const char* kFileName = "rezuvid_motsdepasse.html";

// The open password manager window, or null: there is never more than one.
extern PasswordWindow* Current;

// A script array of one record per entry, trash included, in vault order:
// {id:'…',t:'…',u:'…',h:'…',n:'…',o:0,w:2,r:0,k:-1,y:…,d:0} (id, title,
// address, host, user name, has a one-time-code secret, strength, other live
// entries with the same password, breach count, modified and trashed in
// milliseconds, 0 when live).
std::string DataJS();
// The same records as JSON text, for a script to read with JSON.parse: a
// large vault's list is read many times faster that way than as a literal.
std::string DataJSON();
// What a page was last handed, entry by entry in vault order, so that a
// later change goes to it as the few records that differ.
struct SentList {
  std::vector<std::string> ids;
  std::vector<std::uint64_t> marks;  // what each record shows but its counts
  std::vector<std::string> digests;  // of the passwords, as ReuseCounts groups them
  std::vector<std::string> hosts;
  std::vector<int> reused;
  bool valid = false;
};
// The expression a page script takes the records from: DataJSON read by JSON.parse.
// With sent, what it holds is noted there.
std::string DataScript(SentList* sent = nullptr);
// Records in one part of a list made away from the loop: some milliseconds for the engine to take in.
inline constexpr std::size_t kRecordsPerPart = 10000;
// A whole list made away from the loop, for a page to take in a few parts.
class MadeList {
 public:
  MadeList();
  ~MadeList();
  // The expressions of its records kRecordsPerPart at a time, as DataScript
  // gives them: a page is handed a long list a part per turn of the loop, as
  // the engine takes a script's whole text in on the loop.
  std::vector<std::string> parts;
  SentList sent;       // what the page then holds
  // The hosts whose icons the list shows, each with its first entry's address, as IconsJS looks them up.
  std::vector<std::string> icon_hosts, icon_urls;
  struct Work;         // the scores and hosts worked out, for the next lists

 private:
  friend std::shared_ptr<MadeList> MakeList(const std::vector<Vault::Entry>& entries);
  friend void KeepWork(MadeList& made);
  std::unique_ptr<Work> work_;
};
// The list of these entries (a copy of the vault's): touches no state of the
// module, so that it may run on a worker thread.
std::shared_ptr<MadeList> MakeList(const std::vector<Vault::Entry>& entries);
// While one is held, each vault file read at an opening is made into its
// list beside the read, off the loop: a large vault's list takes longer than
// a turn of the loop to make.
class ReadLists {
 public:
  ReadLists();
  ~ReadLists();
  ReadLists(const ReadLists&) = delete;
  ReadLists& operator=(const ReadLists&) = delete;
};
// The list of the vault as the last opening read it, once; null when none was
// made or the vault changed since.
std::shared_ptr<MadeList> TakeReadList();
// On the loop, for a list that a page is handed: what it worked out serves
// the next lists, which then work out only what changed.
void KeepWork(MadeList& made);
// The members of IconsJS's object for the made list's hosts from .. to, "" when none of them has an icon.
std::string IconMembers(const MadeList& made, std::size_t from, std::size_t to);
// Past this many records changed at once the whole list goes again.
inline constexpr std::size_t kMostChanges = 1000;
// The arguments of the page's dorvUpdate that bring a page holding sent to
// the vault as it is now: the records replaced ([position, record] in the
// old list), the positions that went, the records added at the end, and the
// icons of the hosts whose first entry may have changed ("" for none). sent
// then holds the vault as it is. "" when the whole list is to go (nothing
// sent yet, or too much changed), sent left invalid.
std::string ChangesScript(SentList& sent);
// Host to site icon ("data:image/png;base64,…") for the entries' hosts; the
// first entry of a host with an address decides.
std::string IconsJS();
// For each entry, how many other live entries hold exactly the same non-empty
// password; passwords are grouped by digest, once for all entries.
std::vector<int> ReuseCounts();
// The page, translated and themed, with its four placeholders.
std::string Template();
// Past this many entries the records stay out of the page file: the web
// engine reads a long list in a page's own script many times slower than one
// handed to the loaded page.
inline constexpr int kListInFileEntries = 1500;
// Writes the page, with the icons and entries while the vault is open ("{}"
// and "[]" else); its address, or "" when it could not be written. A list
// past kListInFileEntries is left out (the page waits for it, drawing nothing)
// and *list_left_out says so: it is for the caller to hand over once loaded.
// sent gets what the file holds.
std::string WriteWindowPage(bool* list_left_out = nullptr, SentList* sent = nullptr);
// Deletes the page file; any failure is ignored.
void DeleteTempPage();

namespace testing {
// How many strength scores DataJS has worked out (an entry whose password
// did not change keeps its score).
int ScoresWorkedOut();
// How many entries' hosts the lists and icons have worked out.
int HostsWorkedOut();
// How many times IconsJS has looked the icons up rather than given its last answer again.
int IconListsMade();
// Forgets the scores and hosts kept.
void Reset();
}  // namespace testing

}  // namespace PasswordPage
