#pragma once
// The favorites sync's rows and their three-way merge, with no file and no
// store: the local rows, the cloud's rows and the rows both last agreed on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sync {
struct Deletions;
struct StampLimit;
}

namespace FavSync {

// Three parallel lists, counted by the addresses. A row with no address is a
// folder named by its title; a favorite names its folder, empty at the top level.
// The files also carry when each row's title last changed (whole seconds
// since 1970; 0, or no stamp at all, when not known), which the store keeps not.
struct Rows {
  std::vector<std::string> titles, urls, folders;
  std::vector<std::int64_t> stamps;

  std::size_t Size() const { return urls.size(); }
  void Add(std::string title, std::string url, std::string folder, std::int64_t stamp = 0);
  // The same rows, whatever their stamps: what the store holds.
  bool operator==(const Rows& other) const {
    return titles == other.titles && urls == other.urls && folders == other.folders;
  }
};
// The same rows with the same stamps: what a file holds.
bool SameFileRows(const Rows& a, const Rows& b);
struct SameFileRowsOf {
  bool operator()(const Rows& a, const Rows& b) const { return SameFileRows(a, b); }
};
// local's rows stamped: a row keeps the stamp the store gave it; one of no
// stamp keeps the base's while its title is as the base holds it, and was
// edited here at edited when changed or added since then. With no base,
// nothing is known of when a row of no stamp changed: 0.
Rows Stamped(const Rows& local, const Rows* base, std::int64_t edited);

// A row's identity across machines: "D" TAB name for a folder, "F" TAB folder
// TAB address for a favorite. Folder names ignore case, as the store's do; the
// address is taken exactly, but for its scheme and host. The title is no part of it.
std::string KeyOf(const std::string& title, const std::string& url, const std::string& folder);

// The rows of a sync text: "title TAB address TAB folder [TAB stamp]" lines,
// CRs dropped; lines with fewer than two fields, or with neither title nor
// address, are not rows and are skipped. Values are taken as they stand.
Rows ParseText(std::string_view text);
// Each stamp as limit takes it (Sync::StampLimit).
void CapStamps(Rows& rows, const Sync::StampLimit& limit);
// Why text is not a favorites sync file as this program writes it (FileFault
// of rows of three fields and a stamp, or three alone as before stamps, the
// address, when there is one, with its scheme); empty when it is.
std::string FileFault(std::string_view text);
// Every row as one line ended by LF, each value cleaned (TAB, CR, LF to
// blanks, trimmed), its stamp last when known.
std::string FormatText(const Rows& rows);
// The rows with their values cleaned as FormatText writes them.
Rows Cleaned(const Rows& rows);

// Key to the index of its first row.
std::unordered_map<std::string, std::size_t> IndexMap(const Rows& rows);

// Adds to remote the rows of a conflict copy whose keys remote lacks, in the
// copy's order, and takes the copy's title where its stamp is newer: what one
// machine wrote is never lost to another's write, while what the copy lacks
// deletes nothing. False when a row of the copy is neither taken nor older
// than remote's (another title of the same stamp): the copy must stay.
// With before, the cloud file as this machine read it before it last wrote
// it, which is what both writers started from: a three-way merge of remote
// and the copy against it, so that a row one writer deleted stays deleted.
bool AddMissingRows(Rows& remote, const Rows& copy, const Rows* before = nullptr);

// The three-way merge. A key is kept when both sides have it, or when one
// side has it and the base does not (added there); a key of the base that one
// side lost was deleted there. Without a base (nullptr) the result is the
// union. Order: this machine's when the remote keys are still those of the
// base, else the remote's, the other side's additions after. Of two titles,
// the one that changed since the base; when both did (or with no base), the
// one of the newer stamp, and of the same stamp this machine's when it
// changed since the base, else the remote's. Two same titles keep the
// remote's stamp. A folder renamed on one side since the base (its row gone,
// a new one holding the favorites it held there) is renamed on the other side
// too, so that what was moved into it or added there meanwhile follows it.
// Duplicate keys collapse to their first row.
// deletions, when given, gets how many keys of the base the merge takes away
// from each side.
Rows Merge(const Rows& local, const Rows& remote, const Rows* base, Sync::Deletions* deletions = nullptr);

}  // namespace FavSync
