#pragma once
// The notes sync's item lines and their three-way merge, with no file and no
// store: this machine's lines, the cloud file's and those both last agreed on.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sync {
struct Deletions;
}

namespace NotesSync {

// Lines keyed by the text before their first TAB, in order of first
// appearance. A line with no key (no TAB, or a TAB first) is left out; of a
// repeated key the first line counts.
struct KeyedLines {
  std::unordered_map<std::string, std::string> lines;
  std::vector<std::string> order;

  std::size_t Size() const { return order.size(); }
  bool Has(const std::string& key) const { return lines.count(key) != 0; }
  // Adds the line under its key unless the key is taken; false for a line with no key.
  bool Add(std::string line);
  // The same lines in the same order.
  bool operator==(const KeyedLines&) const = default;
};

// CRs dropped, split on LF.
KeyedLines ToMap(std::string_view text);
// The lines in key order, joined by LF, none after the last: the store's form.
std::string ToText(const KeyedLines& map);
// The store's text as a sync file holds it: every line ended by LF.
std::string FileText(std::string_view text);
// Why text is not a notes sync file as this program writes it (FileFault of
// item lines: an id, a colour letter, a page address, two Base64 texts);
// empty when it is.
std::string FileFault(std::string_view text);
// The same keys holding the same lines, whatever their order. Lines are
// compared exactly: they carry Base64.
bool SameLines(const KeyedLines& a, const KeyedLines& b);
struct SameLinesOf {
  bool operator()(const KeyedLines& a, const KeyedLines& b) const { return SameLines(a, b); }
};

// Adds the lines of a conflict copy whose keys the cloud lacks, in the copy's
// order: what one machine wrote is never lost to another's write, what the
// copy lacks deletes nothing.
void AddMissingLines(KeyedLines& cloud, const KeyedLines& copy);

// The three-way merge. Equal lines stay; of two different lines the one that
// changed since the base wins, this machine's when both did (or with no base
// line); a key of the base that one side lost was deleted there, which beats
// an edit on the other. Without a base (nullptr) the union. Order: this
// machine's keys, then the cloud's new ones.
// deletions, when given, gets how many keys of the base the merge takes away
// from each side.
KeyedLines Merge(const KeyedLines& local, const KeyedLines& cloud, const KeyedLines* base,
                 Sync::Deletions* deletions = nullptr);

}  // namespace NotesSync
