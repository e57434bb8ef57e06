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
// local's rows stamped: a title as the base holds it keeps the base's stamp; a
// row changed or added since then was edited here at edited. With no base,
// nothing is known of when they changed: 0.
Rows Stamped(const Rows& local, const Rows* base, std::int64_t edited);

// A row's identity across machines: "D" TAB name for a folder, "F" TAB folder
// TAB address for a favorite. Folder names ignore case, as the store's do; the
// address is taken exactly, but for its scheme and host. The title is no part of it.
std::string KeyOf(const std::string& title, const std::string& url, const std::string& folder);

// The rows of a sync text: "title TAB address TAB folder [TAB stamp]" lines,
// CRs dropped; lines with fewer than two fields, or with neither title nor
// address, are not rows and are skipped. Values are taken as they stand.
Rows ParseText(std::string_view text);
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
bool AddMissingRows(Rows& remote, const Rows& copy);

// The three-way merge. A key is kept when both sides have it, or when one
// side has it and the base does not (added there); a key of the base that one
// side lost was deleted there. Without a base (nullptr) the result is the
// union. Order: this machine's when the remote keys are still those of the
// base, else the remote's, the other side's additions after. Of two titles,
// the one of the newer stamp; of the same stamp, this machine's when it
// changed since the base, else the remote's. Duplicate keys collapse to their
// first row.
// deletions, when given, gets how many keys of the base the merge takes away
// from each side.
Rows Merge(const Rows& local, const Rows& remote, const Rows* base, Sync::Deletions* deletions = nullptr);

}  // namespace FavSync
