#include "sync/set_record.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/settings_table.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "sync/cloud_files.h"

namespace SetSync {

namespace {

// Plain digits that fit a signed 64-bit stamp.
std::optional<std::int64_t> StampOf(std::string_view field) {
  if (field.empty() || field.size() > 18) return std::nullopt;
  std::int64_t stamp = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    stamp = stamp * 10 + (c - '0');
  }
  return stamp;
}

// Strictly the standard alphabet: white space is no part of a field.
std::optional<std::string> ValueOf(std::string_view field) {
  for (char c : field)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return std::nullopt;
  std::optional<std::string> value = platform::crypto::Base64Decode(field);
  if (!value || Text::ValidUTF8(*value) != *value) return std::nullopt;
  return value;
}

}  // namespace

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<const Settings::Setting*> exchanged;
    for (const Settings::Setting& row : Settings::Table())
      if (row.record > 0) exchanged.push_back(&row);
    std::sort(exchanged.begin(), exchanged.end(), [](auto* a, auto* b) { return a->record < b->record; });
    std::vector<std::string> names;
    for (const Settings::Setting* row : exchanged) names.push_back(row->key);
    return names;
  }();
  return keys;
}

Record Parse(std::string_view text) {
  Record record;
  for (const std::string& line : Text::Split(text, '\n')) {
    std::string clean = line;
    clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
    const std::vector<std::string> fields = Text::Split(clean, '\t');
    if (fields.size() < 3 || fields[0].empty() || fields[0][0] == '#') continue;
    const std::optional<std::int64_t> stamp = StampOf(fields[1]);
    std::optional<std::string> value = ValueOf(fields[2]);
    if (!stamp || !value) continue;
    record[fields[0]] = Entry{*stamp, std::move(*value)};
  }
  return record;
}

std::string Serialize(const Record& record) {
  std::string text = kHeader;
  for (const std::string& key : Keys()) {
    const auto found = record.find(key);
    if (found == record.end()) continue;
    text += '\n' + key + '\t' + std::to_string(found->second.stamp) + '\t' +
            platform::crypto::Base64Encode(found->second.value);
  }
  return text + '\n';
}

std::string FileFault(std::string_view text) {
  const std::string_view rows = Sync::Unsealed(text);
  if (rows.empty() || rows.front() != '#') return "no header line";
  // Its lines are read leniently, as Parse says; a cut one would be a value
  // cut short, taken as a newer one.
  return Sync::FileFault(text, kMaxLines, [](std::string_view) { return std::string(); });
}

void CapStamps(Record& record, const Sync::StampLimit& limit) {
  for (auto& [key, entry] : record) entry.stamp = limit(entry.stamp);
}

void AddNewerEntries(Record& cloud, const Record& copy) {
  for (const auto& [key, entry] : copy) {
    const auto found = cloud.find(key);
    if (found == cloud.end() || entry.stamp > found->second.stamp) cloud[key] = entry;
  }
}

MergeResult Merge(const std::function<std::string(const std::string&)>& local,
                  const std::function<std::int64_t(const std::string&)>& changed_at, const Record& base,
                  const Record& shared, std::int64_t now) {
  MergeResult result;
  for (const std::string& key : Keys()) {
    const std::string mine = local(key);
    const auto agreed = base.find(key);
    const bool unchanged = agreed != base.end() && Text::EqualsNoCase(agreed->second.value, mine);
    std::int64_t stamp = 0;
    if (unchanged) {
      stamp = agreed->second.stamp;
    } else if (!base.empty()) {
      const std::int64_t at = changed_at ? changed_at(key) : 0;
      stamp = at > 0 ? std::min(at, now) : now;
    }
    const auto theirs = shared.find(key);
    // Changed on one side alone since the last agreement: that side's,
    // whatever the stamps (a clock may have run ahead since).
    const bool there = theirs != shared.end() && agreed != base.end() &&
                       !Text::EqualsNoCase(theirs->second.value, agreed->second.value);
    const bool only_mine = !unchanged && agreed != base.end() && theirs != shared.end() && !there;
    if (theirs != shared.end() && !only_mine && ((unchanged && there) || theirs->second.stamp > stamp)) {
      result.merged[key] = theirs->second;
      if (!Text::EqualsNoCase(theirs->second.value, mine)) result.received.emplace_back(key, theirs->second.value);
      continue;
    }
    // Kept as the shared copy holds it, or two machines differing in case
    // alone would write their own forms over each other on every run.
    if (theirs != shared.end() && theirs->second.stamp == stamp && Text::EqualsNoCase(theirs->second.value, mine)) {
      result.merged[key] = theirs->second;
      continue;
    }
    result.merged[key] = Entry{std::max<std::int64_t>(stamp, 1), mine};
  }
  return result;
}

}  // namespace SetSync
