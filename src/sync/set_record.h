#pragma once
// The settings sync's record and its merge, with no file and no settings
// store: a header line, then one "key TAB stamp TAB Base64 value" line per
// synced key; a stamp is whole seconds since 1970, the later one winning.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Sync {
struct StampLimit;
}

namespace SetSync {

inline constexpr const char* kHeader = "#RezuVid reglages v1";

// The keys the settings table gives a place in the record, in that order,
// which every record keeps.
const std::vector<std::string>& Keys();

struct Entry {
  std::int64_t stamp = 0;
  std::string value;
  bool operator==(const Entry&) const = default;
};
// Key to entry; a parsed record may hold keys outside the list, never written.
using Record = std::map<std::string, Entry>;

// CRs dropped, split on LF. Skipped: lines of fewer than three fields, with an
// empty key or one beginning with "#", a stamp that is not plain digits, a
// value that is not Base64 of UTF-8 text. A later line of a key replaces an
// earlier one.
Record Parse(std::string_view text);
// The header and the list's keys that the record holds, in list order, every
// line ended by LF.
std::string Serialize(const Record& record);
// A record holds a line per synced key and a header; no version comes near this.
inline constexpr std::size_t kMaxLines = 1000;
// Why text is not a record as this program writes it: UTF-8 beginning with a
// header line, every line ended by LF, at most kMaxLines, an end line
// (Sync::Sealed) last or none; empty when it is.
std::string FileFault(std::string_view text);

// Each stamp as limit takes it (Sync::StampLimit).
void CapStamps(Record& record, const Sync::StampLimit& limit);

// Adds the entries of a conflict copy that are newer than the cloud's (or
// that the cloud lacks).
void AddNewerEntries(Record& cloud, const Record& copy);

struct MergeResult {
  Record merged;
  // Keys taken from the shared copy whose value differs from this machine's, in list order.
  std::vector<std::pair<std::string, std::string>> received;
};
// The merge, key by key: this machine's stamp is the base's while its value
// is unchanged since then, else when it was changed (changed_at, 0 when not
// known: now), now at most ("0" when the base holds nothing, so that every
// key the shared copy holds wins); a value changed on one side alone since
// the base wins, else the greater stamp, and a tie goes to this machine, but
// for a value equal to the shared one but for letter case, which keeps the
// shared entry as it stands. Values compare ignoring case; a stamp "0" that
// wins goes out as "1". The shared stamps come capped (CapStamps).
MergeResult Merge(const std::function<std::string(const std::string&)>& local,
                  const std::function<std::int64_t(const std::string&)>& changed_at, const Record& base,
                  const Record& shared, std::int64_t now);

}  // namespace SetSync
