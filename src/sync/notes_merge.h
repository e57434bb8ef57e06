#pragma once
// The notes sync's item lines and their three-way merge, with no file and no
// store: this machine's lines, the cloud file's and those both last agreed on.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sync {
struct Deletions;
struct StampLimit;
}

namespace NotesSync {

// Lines keyed by the text before their first TAB, in order of first
// appearance. A line with no key (no TAB, or a TAB first) is left out; of a
// repeated key the first line counts. The files also carry when each item
// last changed (whole seconds since 1970; 0 when not known), which the store
// keeps not.
struct KeyedLines {
  std::unordered_map<std::string, std::string> lines;
  std::unordered_map<std::string, std::int64_t> stamps;
  std::vector<std::string> order;

  std::size_t Size() const { return order.size(); }
  bool Has(const std::string& key) const { return lines.count(key) != 0; }
  std::int64_t StampOf(const std::string& key) const;
  // Adds the line under its key unless the key is taken; false for a line with no key.
  bool Add(std::string line, std::int64_t stamp = 0);
  // The same lines in the same order, whatever their stamps: what the store holds.
  bool operator==(const KeyedLines& other) const { return lines == other.lines && order == other.order; }
};

// Split on LF, a CR before it dropped; a line that holds another CR, a NUL or
// bytes that are no UTF-8 is left out (no file check or store takes it); an
// item line's stamp, a sixth field of digits, taken off.
KeyedLines ToMap(std::string_view text);
// The lines in key order, joined by LF, none after the last: the store's form.
std::string ToText(const KeyedLines& map);
// The lines as a sync file holds them: every line ended by LF, an item line (five
// fields) with its stamp when known.
std::string FileText(const KeyedLines& map);
// local's lines stamped: a line keeps the stamp the store gave it; one of no
// stamp keeps the base's while it is as the base holds it, and was edited
// here at edited when changed or added since then. With no base, nothing is
// known of when a line of no stamp changed: 0.
KeyedLines Stamped(const KeyedLines& local, const KeyedLines* base, std::int64_t edited);
// Why text is not a notes sync file as this program writes it (FileFault of
// item lines: an id, a colour letter, a page address, two Base64 texts and a
// stamp, or no stamp as before stamps); empty when it is.
std::string FileFault(std::string_view text);
// The same keys holding the same lines of the same stamps, whatever their
// order. Lines are compared exactly: they carry Base64.
bool SameLines(const KeyedLines& a, const KeyedLines& b);
struct SameLinesOf {
  bool operator()(const KeyedLines& a, const KeyedLines& b) const { return SameLines(a, b); }
};

// Each stamp as limit takes it (Sync::StampLimit).
void CapStamps(KeyedLines& map, const Sync::StampLimit& limit);

// Adds the lines of a conflict copy whose keys the cloud lacks, in the copy's
// order, and takes the copy's line where its stamp is newer: what one machine
// wrote is never lost to another's write, what the copy lacks deletes
// nothing. False when a line of the copy is neither taken nor older than the
// cloud's (another line of the same stamp): the copy must stay. With before,
// the cloud file as this machine read it before it last wrote it, which both
// writers started from: a three-way merge of the cloud and the copy against
// it, so that a line one writer deleted stays deleted.
bool AddMissingLines(KeyedLines& cloud, const KeyedLines& copy, const KeyedLines* before = nullptr);

// The three-way merge. Equal lines stay, with the cloud's stamp; of two
// different lines the one that changed since the base wins, and when both did
// (or with no base line) the one of the newer stamp, this machine's of the
// same stamp; a key of the base that one side lost was deleted there, which
// beats an edit on the other. Without a base (nullptr) the union. Order: this
// machine's keys, then the cloud's new ones.
// deletions, when given, gets how many keys of the base the merge takes away
// from each side.
KeyedLines Merge(const KeyedLines& local, const KeyedLines& cloud, const KeyedLines* base,
                 Sync::Deletions* deletions = nullptr);

}  // namespace NotesSync
