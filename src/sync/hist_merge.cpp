/*
 * Reads and writes history entries as tab-separated text and merges two lists of them, optionally
 * against a base. An entry is known by its time and address together, so there are no edits to
 * settle, only entries added or deleted; titles merely fill gaps. ParseText drops what is older
 * than the cutoff, and Merge sorts its result and limits its length. AddMissingEntries brings a
 * conflict copy in, through Merge when a common starting point is given.
 */
#include "sync/hist_merge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <utility>

#include "core/settings.h"
#include "core/text.h"
#include "sync/cloud_files.h"

namespace HistSync {

void Entries::Add(std::int64_t time, std::string title, std::string url) {
  times.push_back(time);
  titles.push_back(std::move(title));
  urls.push_back(std::move(url));
}

namespace {

std::int64_t TimeAt(const Entries& e, std::size_t i) { return i < e.times.size() ? e.times[i] : 0; }
const std::string& TitleAt(const Entries& e, std::size_t i) {
  static const std::string kNone;
  return i < e.titles.size() ? e.titles[i] : kNone;
}

// Plain digits with an optional "-", nothing else, within 64 bits.
bool ReadSeconds(std::string_view field, std::int64_t& out) {
  if (field.empty() || field == "-") return false;
  const char* end = field.data() + field.size();
  // from_chars takes a leading minus but no plus sign or blank. A value beyond 64 bits sets ec,
  // and a field such as 12x stops before end.
  const auto [ptr, ec] = std::from_chars(field.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::vector<std::string> KeysOf(const Entries& entries) {
  std::vector<std::string> keys;
  keys.reserve(entries.Size());
  for (std::size_t i = 0; i < entries.Size(); ++i) keys.push_back(KeyOf(TimeAt(entries, i), entries.urls[i]));
  return keys;
}

}  // namespace

// The fraction is dropped, and ParseText keeps an entry whose time equals the cutoff.
std::int64_t CutoffAt(double now) { return static_cast<std::int64_t>(std::trunc(now - kWindowSeconds)); }

// Two visits to one address at different times are two entries; the same second and address make
// one, whatever the titles.
std::string KeyOf(std::int64_t time, const std::string& url) {
  std::string key = std::to_string(time);
  key += '\t';
  key += Sync::FoldAddress(url);
  return key;
}

Entries ParseText(std::string_view text, std::int64_t cutoff) {
  Entries entries;
  std::string clean(text);
  std::erase(clean, '\r');
  for (const std::string& line : Text::Split(clean, '\n')) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    std::int64_t time = 0;
    // The size is tested before the fields are indexed. The cutoff matters to merging: an entry
    // aged out of one side but still in the base and on the other side would count as deleted.
    if (fields.size() < 3 || fields[2].empty() || !ReadSeconds(fields[0], time) || time < cutoff) continue;
    entries.Add(time, std::move(fields[1]), std::move(fields[2]));
  }
  return entries;
}

std::string FileFault(std::string_view text) {
  return Sync::FileFault(text, Sync::kMaxRows, [](std::string_view line) -> std::string {
    const std::vector<std::string_view> f = Sync::Fields(line);
    std::int64_t seconds = 0;
    if (f.size() != 3) return "not three fields";
    if (!ReadSeconds(f[0], seconds)) return "not a time";
    return Sync::IsAddress(f[2]) ? "" : "not an address";
  });
}

std::string FormatText(const Entries& entries) {
  std::string text;
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    text += std::to_string(TimeAt(entries, i));
    text += '\t';
    text += Settings::Clean(TitleAt(entries, i));
    text += '\t';
    text += Settings::Clean(entries.urls[i]);
    text += '\n';
  }
  return text;
}

std::unordered_map<std::string, std::size_t> IndexMap(const Entries& entries) {
  std::unordered_map<std::string, std::size_t> map;
  map.reserve(entries.Size());
  for (std::size_t i = 0; i < entries.Size(); ++i) map.emplace(KeyOf(TimeAt(entries, i), entries.urls[i]), i);
  return map;
}

bool AddMissingEntries(Entries& cloud, const Entries& copy, const Entries* before) {
  // This path also sorts and limits the list, while the one below appends at the end and leaves
  // the order alone.
  if (before) {
    cloud = Merge(copy, cloud, before);
    return true;
  }
  // Keys added from the copy join the map too, so a duplicate within the copy is added once.
  std::unordered_map<std::string, std::size_t> have = IndexMap(cloud);
  for (std::size_t i = 0; i < copy.Size(); ++i)
    if (have.emplace(KeyOf(TimeAt(copy, i), copy.urls[i]), cloud.Size()).second)
      cloud.Add(TimeAt(copy, i), TitleAt(copy, i), copy.urls[i]);
  return true;
}

Entries Merge(const Entries& recent, const Entries& cloud, const Entries* base, Sync::Deletions* deletions) {
  // Each entry's key once, and for each key where its first entry stands on each side.
  const std::vector<std::string> local_keys = KeysOf(recent), cloud_keys = KeysOf(cloud);
  const std::vector<std::string> base_keys = base ? KeysOf(*base) : std::vector<std::string>();
  auto where = Sync::SidesOf(local_keys, cloud_keys, base_keys);

  Entries kept;
  for (const auto& [side, keys] : {std::pair{&recent, &local_keys}, std::pair{&cloud, &cloud_keys}}) {
    for (std::size_t i = 0; i < side->Size(); ++i) {
      Sync::KeySides& w = where.find((*keys)[i])->second;
      if (w.taken || !w.Kept()) continue;
      std::string title = TitleAt(*side, i);
      // The local title wins unless it is empty; then the cloud's is used, so a title known on one
      // side is not lost.
      if (title.empty() && w.remote != Sync::kAbsent) title = TitleAt(cloud, w.remote);
      kept.Add(TimeAt(*side, i), std::move(title), side->urls[i]);
      w.taken = true;
    }
  }
  // Counted before the list is cut to its limit, so entries dropped for length are not reported as
  // deletions.
  if (deletions) *deletions = Sync::CountDeleted(where);

  // Newest first; a stable sort keeps equal times in the order handled, as
  // inserting each from the end would.
  std::vector<std::size_t> order(kept.Size());
  // Indices are sorted in place of the entries, whose three lists must stay aligned.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return kept.times[a] > kept.times[b]; });
  // Cutting after the sort removes the oldest entries.
  if (order.size() > kMaxEntries) order.resize(kMaxEntries);
  Entries merged;
  // Each index occurs once in order, so no string is moved from twice.
  for (std::size_t i : order) merged.Add(kept.times[i], std::move(kept.titles[i]), std::move(kept.urls[i]));
  return merged;
}

}  // namespace HistSync
