/*
 * Keeps a list of hosts with a weight and the day each was last visited, and ranks them by a score
 * that fades with age to complete typed text and to list the top hosts. Learn and the three
 * lookups fill the list on first use, from the data file or, without one, from the history and the
 * favorites. Learn then adds weight, prunes and leaves the writing to one delayed timer, which
 * Flush can run early. Add, Prune, Score and Entries work on the list as it stands and load
 * nothing.
 */
#include "addressbar/habits.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "core/web_address.h"
#include "favorites/favorites_store.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "privacy/ad_shield.h"

namespace Habits {
namespace {

constexpr const char* kFile = "habitudes.txt";
constexpr int kSaveDelayMs = 3000;
constexpr std::size_t kPruneAbove = 400;
// Below kPruneAbove by 50, so a full list is not sorted again at each new host.
constexpr std::size_t kPruneTo = 350;
// The age at which a host's weight counts for half; at 90 days it counts for a third.
constexpr double kFadeDays = 45;
// The store never writes more than kPruneAbove hosts; older versions wrote the
// history's and the favorites' hosts unpruned. A longer file is read no further.
constexpr std::size_t kMaxLines = 5000;
// No DNS name is longer; anything longer is no host worth keeping.
constexpr std::size_t kMaxHost = 253;

std::vector<Entry> mEntries;
bool mLoaded = false;
bool mSavePending = false;
platform::TimerId mSaveTimer = 0;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é" is two bytes but one
// character.
std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The text from its n-th character on.
std::string FromChar(std::string_view text, std::size_t n) {
  return std::string(text.substr(Text::LeftChars(text, n).size()));
}

// The match is case-sensitive: callers lower the text first.
std::string DropWww(std::string text) { return text.rfind("www.", 0) == 0 ? text.substr(4) : text; }

// The pending mark is cleared before writing, so the next Learn can start a new timer.
void SaveLater() {
  mSavePending = false;
  mSaveTimer = 0;
  Save();
}

// The numbers are the weight, then the last day: "3,19800.5" is weight 3 on day 19800.5. A line
// with fewer than two is skipped, and the host is not put through HostOf again.
void TakeLine(const std::string& host, const std::string& numbers) {
  if (host.empty()) return;
  auto parts = Text::Split(numbers, ',');
  if (parts.size() < 2) return;
  mEntries.push_back({host, Numbers::Val(parts[0]), Numbers::Val(parts[1])});
}

}  // namespace

// Needed before a first load that finds no data file, where the favorites are read.
void UseFavorites(std::function<FavoritesStore&()> favorites) {
  StoreSource<FavoritesStore>::Shared().Use(std::move(favorites));
}

// An empty result means the address is not counted, and Add then ignores it.
std::string HostOf(const std::string& url) {
  std::string text = Text::Trim(url);
  std::replace(text.begin(), text.end(), '\\', '/');
  text = WebAddress::WebHost(text);
  if (text.empty() || text.size() > kMaxHost || text == "vovazur.ido") return "";
  if (text[0] == '[') return "";  // an IPv6 literal never counts, dotted tail or not
  if (text != "localhost") {
    // A name needs a dot that is not its first character, so "intranet" and ".test" are refused.
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0) return "";
  }
  if (AdShield::HostBlocked("https://" + text + "/")) return "";
  return text;
}

std::string HostFor(const std::string& url) { return HostOf(url); }

// Fractional days since the Unix epoch, so two visits on one day still differ in age.
double Today() { return platform::WallSeconds() / 86400.0; }

// The index must be within the list. A weight of 6 last raised 45 days ago scores 6 / (1 + 1) = 3.
double Score(int index) {
  const Entry& e = mEntries[static_cast<std::size_t>(index)];
  return e.count / (1 + (Today() - e.last) / kFadeDays);
}

void Add(const std::string& url, double weight) {
  std::string key = HostOf(url);
  if (key.empty()) return;
  for (Entry& e : mEntries) {
    if (Text::EqualsNoCase(e.host, key)) {
      // The stored weight never faded, only its score did: a weight of 6 scoring 3 after 45 days
      // becomes 9 with a typed visit, and scores 9 today.
      e.count += weight;
      e.last = Today();
      return;
    }
  }
  mEntries.push_back({key, weight, Today()});
}

void EnsureLoaded() {
  if (mLoaded) return;
  // Set before reading, so a file that cannot be read leaves an empty list and is not tried again.
  mLoaded = true;
  if (platform::files::Exists(Settings::DataFolder() / kFile)) {
    std::vector<std::string> hosts, numbers;
    if (const std::optional<std::string> text = Settings::ReadDataFileLines(kFile, kMaxLines))
      Settings::ParseList(*text, hosts, numbers);
    for (std::size_t i = 0; i < numbers.size(); ++i) TakeLine(hosts[i], numbers[i]);
    Prune();
    return;
  }
  // First run with habits: start from what the history and the favorites know,
  // in one pass that finds each host's entry by its name.
  std::unordered_map<std::string, std::size_t> at;
  const double today = Today();
  auto add = [&](const std::string& url, double weight) {
    std::string key = HostOf(url);
    if (key.empty()) return;
    // The map holds the place the new entry is about to take, so each fresh key must be followed
    // by exactly one push_back.
    const auto [it, fresh] = at.emplace(Text::Lower(key), mEntries.size());
    if (fresh) {
      mEntries.push_back({std::move(key), weight, today});
    } else {
      mEntries[it->second].count += weight;
      mEntries[it->second].last = today;
    }
  };
  for (auto it = Settings::History().URLs().rbegin(); it != Settings::History().URLs().rend(); ++it) add(*it, 1);
  // A favorite weighs as much as two history addresses: a host with three of those and one
  // favorite starts at 5.
  for (const std::string& url : StoreSource<FavoritesStore>::Shared().Get().URLs())
    if (!url.empty()) add(url, 2);
  Prune();
  // Written at once, so the next start reads the file instead of seeding again.
  Save();
}

void Prune() {
  if (mEntries.size() <= kPruneAbove) return;
  // The lowest scores go, the earlier of equal ones first, as dropping the
  // lowest one at a time would, in one sort.
  std::vector<double> scores(mEntries.size());
  // Scores are taken once, since Score reads the clock and the sort needs values that hold still.
  for (std::size_t i = 0; i < mEntries.size(); ++i) scores[i] = Score(static_cast<int>(i));
  std::vector<std::size_t> order(mEntries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  std::vector<bool> dropped(mEntries.size(), false);
  for (std::size_t i = 0; i < mEntries.size() - kPruneTo; ++i) dropped[order[i]] = true;
  // The survivors keep their list order, on which ties between equal scores depend.
  std::vector<Entry> kept;
  kept.reserve(kPruneTo);
  for (std::size_t i = 0; i < mEntries.size(); ++i)
    if (!dropped[i]) kept.push_back(std::move(mEntries[i]));
  mEntries = std::move(kept);
}

void Learn(const std::string& url, bool typed) {
  if (!Settings::Current().KeepHistory) return;
  // Must come before Add: loading appends the file's hosts without looking for duplicates, so a
  // host added first could be listed twice.
  EnsureLoaded();
  Add(url, typed ? 3 : 1);
  Prune();
  // A running timer is not pushed back, so steady browsing cannot postpone the write.
  if (mSavePending) return;
  mSavePending = true;
  mSaveTimer = platform::CallLater(kSaveDelayMs, SaveLater);
}

std::string BestHost(const std::string& typed) {
  EnsureLoaded();
  std::string text = DropWww(Text::Lower(Text::Trim(typed)));
  // A blank or a slash means a search or a path, which no host can begin with.
  if (text.empty() || text.find_first_of(" /") != std::string::npos) return "";
  int best = -1;
  double best_score = -1;
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    if (!Text::StartsWithNoCase(mEntries[i].host, text)) continue;
    double s = Score(static_cast<int>(i));
    // Strictly greater, so the earlier of equal hosts wins.
    if (s > best_score) {
      best = static_cast<int>(i);
      best_score = s;
    }
  }
  return best < 0 ? "" : mEntries[static_cast<std::size_t>(best)].host;
}

std::string Suggest(const std::string& typed) {
  EnsureLoaded();
  std::string low = Text::Lower(typed);
  if (low.empty() || low.find_first_of(" /:") != std::string::npos) return "";
  std::string text = DropWww(low);
  if (text.empty()) return "";
  const std::size_t n = CharCount(text);
  int best = -1;
  double best_score = -1;
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    const std::string& host = mEntries[i].host;
    // The host must be longer than the text, or there would be nothing to complete; BestHost does
    // accept a host typed in full.
    if (CharCount(host) <= n || !Text::StartsWithNoCase(host, text)) continue;
    double s = Score(static_cast<int>(i));
    if (s > best_score) {
      best = static_cast<int>(i);
      best_score = s;
    }
  }
  if (best < 0) return "";
  return typed + FromChar(mEntries[static_cast<std::size_t>(best)].host, n);
}

// Gives fewer than n hosts when the list is shorter, and none for n of zero or less.
std::vector<std::string> TopHosts(int n) {
  EnsureLoaded();
  std::vector<std::string> hosts;
  if (n <= 0) return hosts;
  std::vector<double> scores(mEntries.size());
  for (std::size_t i = 0; i < mEntries.size(); ++i) scores[i] = Score(static_cast<int>(i));
  std::vector<std::size_t> order(mEntries.size());
  std::iota(order.begin(), order.end(), 0);
  // Equal scores keep their list order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  for (std::size_t i = 0; i < order.size() && hosts.size() < static_cast<std::size_t>(n); ++i)
    hosts.push_back(mEntries[order[i]].host);
  return hosts;
}

void Save() {
  // The browser's file: a web app's copy would write its own visits over the browser's.
  if (Settings::InWebAppProcess()) return;
  std::vector<std::string> hosts, numbers;
  for (const Entry& e : mEntries) {
    hosts.push_back(e.host);
    numbers.push_back(Numbers::Str(e.count) + "," + Numbers::Str(e.last));
  }
  Settings::SaveList(kFile, hosts, numbers);
}

void Clear() {
  mEntries.clear();
  // Marks the empty list as loaded, or the next use would fill it again from the history and the
  // favorites.
  mLoaded = true;
  Save();
  Settings::RemoveLeftoverCopies({kFile});
}

// Writes a waiting change now and cancels its timer, so it is not written twice; with nothing
// waiting it does nothing.
void Flush() {
  if (!mSavePending) return;
  platform::CancelTimer(mSaveTimer);
  SaveLater();
}

// The live list, empty until something loads it; references to its entries do not outlast an Add
// or a Prune.
const std::vector<Entry>& Entries() { return mEntries; }

namespace testing {
// Unlike Clear, leaves the file alone and lets the next use load again.
void Reset() {
  if (mSavePending) platform::CancelTimer(mSaveTimer);
  mEntries.clear();
  mLoaded = false;
  mSavePending = false;
  mSaveTimer = 0;
}
}  // namespace testing

}  // namespace Habits
