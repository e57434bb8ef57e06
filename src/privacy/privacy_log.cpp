#include "privacy/privacy_log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/host_key.h"
#include "core/list_files.h"
#include "core/numbers.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/loop.h"
#include "platform/text_case.h"

namespace PrivacyLog {
namespace {

constexpr const char* kFile = "privacy-log.txt";
constexpr int kSaveDelayMs = 15000;
constexpr std::int64_t kSaveSpacingMicros = 15'000'000;
constexpr std::int64_t kKeepDays = 60;
constexpr std::int64_t kWeekDays = 6;


// A count beyond this is held at it: still exact as a double, and far beyond any real one.
constexpr std::int64_t kMaxCount = (std::int64_t{1} << 53) - 1;
// A day number beyond this (either way) is no day of this log.
constexpr std::int64_t kMaxDay = 1'000'000'000;

std::int64_t Add(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? kMaxCount : -kMaxCount;
  return std::clamp(sum, -kMaxCount, kMaxCount);
}

std::int64_t Less(std::int64_t a, std::int64_t b) {
  std::int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) difference = b < 0 ? kMaxCount : -kMaxCount;
  return std::clamp(difference, -kMaxCount, kMaxCount);
}

bool InWeek(const Row& row, std::int64_t today) { return row.day >= today - kWeekDays; }

// A day's row of a site, whatever the letter case of its label.
std::string KeyOf(const Row& row) { return Numbers::Str(row.day) + '\t' + platform::text::CaseFold(row.site); }

std::string RowsText(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) text += Numbers::Str(row.day) + "\t" + row.site + "\t" + Numbers::Str(row.count) + "\n";
  return text;
}

// The rows of the file's text that are not too old to keep, in the one form
// the writer writes back: a site label folded, without TAB or CR; a day
// within bounds; a count of at least 1, held at kMaxCount; one row per day
// and site (the counts of rows that differ only in letter case added). A
// line that is not such a row is skipped.
std::vector<Row> RowsOf(const std::string& text) {
  std::vector<Row> rows;
  std::unordered_map<std::string, std::size_t> at;
  const std::int64_t today = DayNumber();
  for (const std::string& line : Text::Lines(text)) {
    const std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 3 || fields[1].empty() || fields[1].find('\r') != std::string::npos) continue;
    const std::int64_t day = Numbers::WholePart64(Numbers::Val(fields[0]));
    if (day < today - kKeepDays || day > kMaxDay) continue;
    const std::int64_t count = std::min(Numbers::WholePart64(Numbers::Val(fields[2])), kMaxCount);
    if (count < 1) continue;
    Row row{day, Text::FoldCase(fields[1]), count};
    const auto [known, fresh] = at.emplace(KeyOf(row), rows.size());
    if (fresh)
      rows.push_back(std::move(row));
    else
      rows[known->second].count = Add(rows[known->second].count, count);
  }
  return rows;
}

}  // namespace

Store::~Store() {
  if (save_pending) platform::CancelTimer(save_timer);
}

Store& Current() { return StoreSource<Store>::Shared().Get(); }

void UseStore(std::function<Store&()> store) { StoreSource<Store>::Shared().Use(std::move(store)); }

std::int64_t DayNumber() { return static_cast<std::int64_t>(std::floor(platform::WallSeconds() / 86400.0)); }

std::string HostLabel(std::string_view url) {
  std::string host = Vault::HostOfURL(url);
  if (Text::StartsWithNoCase(host, "www.")) host.erase(0, 4);
  return host;
}

void Record(const std::string& url) {
  Store& s = Current();
  const std::string label = Text::FoldCase(HostLabel(url));
  if (label.empty()) return;
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return;
  // A label that would break its line is no site.
  if (std::any_of(label.begin(), label.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; })) return;
  Load();
  const std::int64_t today = DayNumber();
  auto row = std::find_if(s.rows.begin(), s.rows.end(), [&](const Row& r) {
    return r.day == today && Text::EqualsNoCase(r.site, label);
  });
  if (row != s.rows.end())
    row->count = Add(row->count, 1);
  else
    s.rows.push_back({today, label, 1});
  SaveSoon();
}

std::int64_t WeekFor(std::string_view label) {
  Load();
  const std::int64_t today = DayNumber();
  std::int64_t sum = 0;
  for (const Row& row : Current().rows)
    if (InWeek(row, today) && (label.empty() || Text::EqualsNoCase(row.site, label))) sum = Add(sum, row.count);
  return sum;
}

std::string TopSites(int n) {
  Load();
  const std::int64_t today = DayNumber();
  std::vector<Row> totals;
  for (const Row& row : Current().rows) {
    if (!InWeek(row, today)) continue;
    auto known = std::find_if(totals.begin(), totals.end(),
                              [&](const Row& t) { return Text::EqualsNoCase(t.site, row.site); });
    if (known != totals.end())
      known->count = Add(known->count, row.count);
    else
      totals.push_back({0, row.site, row.count});
  }
  // Equal totals keep the order in which their sites first appear.
  std::stable_sort(totals.begin(), totals.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
  std::string text;
  for (std::size_t i = 0; n > 0 && i < totals.size() && i < static_cast<std::size_t>(n); ++i) {
    if (!text.empty()) text += ", ";
    text += totals[i].site + " (" + Numbers::Str(totals[i].count) + ")";
  }
  return text;
}

void Load() {
  Store& s = Current();
  if (s.loaded) return;
  s.loaded = true;
  if (const std::optional<std::string> text = Settings::ReadDataFile(kFile)) s.rows = RowsOf(*text);
  s.on_disk = s.rows;
}

void Save() {
  Store& s = Current();
  // The browser and its web apps each count their own blocks into the one
  // file: each adds to the rows the file holds now what it counted (or
  // forgot) since it last read or wrote them. A failed write keeps the rows;
  // the next save tries again.
  std::vector<Row> merged;
  const bool written = Settings::MergeDataFile(kFile, [&](const std::optional<std::string>& now) {
    // A file that is gone or cannot be read gets the rows in memory.
    merged = now ? RowsOf(*now) : s.rows;
    if (!now) return RowsText(merged);
    // What this process counted since, by day and site: what it holds less what it found.
    std::vector<Row> changes;
    std::unordered_map<std::string, std::size_t> change_at;
    auto count = [&](const Row& row, std::int64_t sign) {
      const auto [it, fresh] = change_at.emplace(KeyOf(row), changes.size());
      if (fresh) changes.push_back({row.day, row.site, 0});
      std::int64_t& total = changes[it->second].count;
      total = sign > 0 ? Add(total, row.count) : Less(total, row.count);
    };
    for (const Row& row : s.rows) count(row, 1);
    for (const Row& row : s.on_disk) count(row, -1);
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < merged.size(); ++i) at.emplace(KeyOf(merged[i]), i);
    // A row this process lowered goes when nothing is left of it.
    std::vector<bool> lowered(merged.size(), false);
    for (const Row& change : changes) {
      if (change.count == 0) continue;
      auto it = at.find(KeyOf(change));
      if (it != at.end()) {
        merged[it->second].count = Add(merged[it->second].count, change.count);
        lowered[it->second] = lowered[it->second] || change.count < 0;
      } else if (change.count > 0) {
        merged.push_back(change);
        lowered.push_back(false);
      }
    }
    std::vector<Row> kept;
    for (std::size_t i = 0; i < merged.size(); ++i)
      if (merged[i].count > 0 || !lowered[i]) kept.push_back(std::move(merged[i]));
    merged = std::move(kept);
    return RowsText(merged);
  });
  if (!written) return;
  s.rows = merged;
  s.on_disk = std::move(merged);
}

void SaveSoon() {
  Store& s = Current();
  const std::int64_t now = platform::MonotonicMicros();
  if (s.saved_once && now - s.last_save < kSaveSpacingMicros) {
    if (!s.save_pending) {
      s.save_pending = true;
      s.save_timer = platform::CallLater(kSaveDelayMs, SaveNow);
    }
    return;
  }
  s.saved_once = true;
  s.last_save = now;
  Save();
}

void SaveNow() {
  Store& s = Current();
  if (s.save_pending) platform::CancelTimer(s.save_timer);
  s.save_pending = false;
  s.save_timer = 0;
  s.saved_once = true;
  s.last_save = platform::MonotonicMicros();
  Save();
}

void Flush() {
  if (Current().save_pending) SaveNow();
}

void Clear() {
  Store& s = Current();
  if (s.save_pending) platform::CancelTimer(s.save_timer);
  s.save_pending = false;
  s.save_timer = 0;
  s.rows.clear();
  s.loaded = true;
  // Behind any write of the old rows still on its way, which the leftover check waits for.
  Settings::WriteDataFileOffLoop(kFile, "");
  Settings::RemoveLeftoverCopies({kFile});
}

const std::vector<Row>& Rows() { return Current().rows; }

namespace testing {
void Reset() {
  Store& s = Current();
  if (s.save_pending) platform::CancelTimer(s.save_timer);
  s.rows.clear();
  s.on_disk.clear();
  s.loaded = false;
  s.save_pending = false;
  s.saved_once = false;
  s.last_save = 0;
  s.save_timer = 0;
}
}  // namespace testing

}  // namespace PrivacyLog
