#pragma once
// The history sync's entries and their three-way merge, with no file and no
// store: this machine's recent entries, the cloud's and those both last agreed on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sync {
struct Deletions;
}

namespace HistSync {

// Entries are shared for this long.
inline constexpr std::int64_t kWindowSeconds = 90 * 86400;
// The merged list keeps this many, the newest.
inline constexpr std::size_t kMaxEntries = 2000;

// Three parallel lists, newest first; times in whole seconds since 1970.
struct Entries {
  std::vector<std::int64_t> times;
  std::vector<std::string> titles, urls;

  std::size_t Size() const { return urls.size(); }
  void Add(std::int64_t time, std::string title, std::string url);
  bool operator==(const Entries&) const = default;
};

// The oldest whole second that is still shared, now being seconds since 1970.
std::int64_t CutoffAt(double now);

// An entry's identity: its whole second, TAB, its address taken exactly but
// for the scheme and host. The title is no part of it.
std::string KeyOf(std::int64_t time, const std::string& url);

// The entries of a sync file: "seconds TAB title TAB address" lines, CRs
// dropped. A line counts when it has three fields, the first plain digits
// (a "-" allowed) at or after the cutoff, and an address; others are skipped.
Entries ParseText(std::string_view text, std::int64_t cutoff);
// Why text is not a history sync file as this program writes it (FileFault
// of lines of three fields: whole seconds, a title, an address); empty when it is.
std::string FileFault(std::string_view text);
// One line per entry ended by LF, the title and address cleaned.
std::string FormatText(const Entries& entries);

std::unordered_map<std::string, std::size_t> IndexMap(const Entries& entries);

// Adds the entries of a conflict copy whose keys cloud lacks: what one machine
// wrote is never lost to another's write, what the copy lacks deletes nothing.
// With before, the cloud file as this machine read it before it last wrote
// it, which is what both writers started from: a three-way merge of cloud
// and the copy against it, so that an entry one writer deleted stays deleted.
// True: the copy is settled in cloud now.
bool AddMissingEntries(Entries& cloud, const Entries& copy, const Entries* before = nullptr);

// The three-way merge: a key is kept when both sides have it, or when one side
// has it and the base does not; a key of the base that one side lost was
// deleted there (a whole clear travels so). Without a base (nullptr) the union.
// Newest first, equal times in the order handled (this machine's first); an
// empty title takes the cloud's; at most kMaxEntries, the newest.
// deletions, when given, gets how many keys of the base the merge takes away
// from each side.
Entries Merge(const Entries& recent, const Entries& cloud, const Entries* base, Sync::Deletions* deletions = nullptr);

}  // namespace HistSync
