#include "tab/habits.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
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
constexpr std::size_t kPruneTo = 350;
constexpr double kFadeDays = 45;
// The store never writes more than kPruneAbove hosts; older versions wrote the
// history's and the favorites' hosts unpruned. A longer file is read no further.
constexpr std::size_t kMaxLines = 5000;
// No DNS name is longer; anything longer is no host worth keeping.
constexpr std::size_t kMaxHost = 253;


std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The text from its n-th character on.
std::string FromChar(std::string_view text, std::size_t n) {
  return std::string(text.substr(Text::LeftChars(text, n).size()));
}

std::string DropWww(std::string text) { return text.rfind("www.", 0) == 0 ? text.substr(4) : text; }

void Write(const Store& store) {
  // The browser's file: a web app's copy would write its own visits over the browser's.
  if (Settings::InWebAppProcess()) return;
  std::vector<std::string> hosts, numbers;
  for (const Entry& e : store.entries) {
    hosts.push_back(e.host);
    numbers.push_back(Numbers::Str(e.count) + "," + Numbers::Str(e.last));
  }
  // Written at every visit and at a first run's seeding, while the window starts: a disk busy
  // elsewhere holds the worker, never the loop.
  Settings::WriteDataFileOffLoop(kFile, Settings::ListText(hosts, numbers));
}


void TakeLine(std::vector<Entry>& entries, const std::string& host, const std::string& numbers) {
  if (host.empty()) return;
  auto parts = Text::Split(numbers, ',');
  if (parts.size() < 2) return;
  entries.push_back({host, Numbers::Val(parts[0]), Numbers::Val(parts[1])});
}

double ScoreOf(const Entry& e) { return e.count / (1 + (Today() - e.last) / kFadeDays); }

}  // namespace

Store& Current() { return StoreSource<Store>::Shared().Get(); }

void UseStore(std::function<Store&()> store) { StoreSource<Store>::Shared().Use(std::move(store)); }

void UseFavorites(std::function<FavoritesStore&()> favorites) {
  StoreSource<FavoritesStore>::Shared().Use(std::move(favorites));
}

bool Counts(std::string_view host) {
  if (host.empty() || host.size() > kMaxHost || host == "vovazur.ido") return false;
  if (host[0] == '[') return false;  // an IPv6 literal never counts, dotted tail or not
  if (host != "localhost") {
    auto dot = host.find('.');
    if (dot == std::string_view::npos || dot == 0) return false;
  }
  return !AdShield::HostBlocked("https://" + std::string(host) + "/");
}

std::string HostOf(const std::string& url) {
  std::string host = Text::Lower(WebAddress::SiteHostIn(url));
  return Counts(host) ? host : "";
}

std::string HostFor(const std::string& url) { return HostOf(url); }

double Today() { return platform::WallSeconds() / 86400.0; }

double Score(int index) { return ScoreOf(Current().entries[static_cast<std::size_t>(index)]); }

void Add(const std::string& url, double weight) {
  std::vector<Entry>& entries = Current().entries;
  std::string key = HostOf(url);
  if (key.empty()) return;
  for (Entry& e : entries) {
    if (Text::EqualsNoCase(e.host, key)) {
      e.count += weight;
      e.last = Today();
      return;
    }
  }
  entries.push_back({key, weight, Today()});
}

void EnsureLoaded() {
  Store& store = Current();
  if (store.loaded) return;
  store.loaded = true;
  std::vector<Entry>& entries = store.entries;
  if (platform::files::Exists(Settings::DataFolder() / kFile)) {
    std::vector<std::string> hosts, numbers;
    if (const std::optional<std::string> text = Settings::ReadDataFileLines(kFile, kMaxLines))
      Settings::NoteBadRows(kFile, Settings::ParseList(*text, hosts, numbers));
    for (std::size_t i = 0; i < numbers.size(); ++i) TakeLine(entries, hosts[i], numbers[i]);
    Prune();
    return;
  }
  // First run with habits: start from what the history and the favorites know,
  // in one pass that finds each host's entry by its name (a host key is in
  // lower case already).
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> at;
  const double today = Today();
  auto add = [&](std::string_view key, double weight) {
    if (key.empty()) return;
    if (const auto it = at.find(key); it != at.end()) {
      entries[it->second].count += weight;
      entries[it->second].last = today;
      return;
    }
    at.emplace(std::string(key), entries.size());
    entries.push_back({std::string(key), weight, today});
  };
  for (auto it = Settings::History().URLs().rbegin(); it != Settings::History().URLs().rend(); ++it)
    add(HostOf(*it), 1);
  // The favorites' hosts as their store keeps them, each judged once: many
  // favorites share a few sites.
  const FavoritesStore& favorites = StoreSource<FavoritesStore>::Shared().Get();
  std::unordered_map<std::string_view, bool> counted;
  for (int row = 0; favorites.IsRow(row); ++row) {
    if (favorites.IsFolder(row)) continue;
    const std::string_view host = favorites.SiteHost(row);
    auto known = counted.find(host);
    if (known == counted.end()) known = counted.emplace(host, Counts(host)).first;
    if (known->second) add(host, 2);
  }
  Prune();
  Save();
}

void LoadOnceFavoritesAreIn() {
  if (Current().loaded) return;
  StoreSource<FavoritesStore>::Shared().Get().WhenTaken([] { EnsureLoaded(); });
}

void Prune() {
  std::vector<Entry>& entries = Current().entries;
  if (entries.size() <= kPruneAbove) return;
  // The lowest scores go, the earlier of equal ones first, as dropping the
  // lowest one at a time would, in one sort.
  std::vector<double> scores(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) scores[i] = ScoreOf(entries[i]);
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  std::vector<bool> dropped(entries.size(), false);
  for (std::size_t i = 0; i < entries.size() - kPruneTo; ++i) dropped[order[i]] = true;
  std::vector<Entry> kept;
  kept.reserve(kPruneTo);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!dropped[i]) kept.push_back(std::move(entries[i]));
  entries = std::move(kept);
}

void Learn(const std::string& url, bool typed) {
  if (!Settings::Privacy().KeepHistory) return;
  if (!Current().loaded) {
    // A first run's habits start from the favorites: a visit while their rows are still read
    // (the first page's, at start) is learned once they are in, never by waiting for them.
    StoreSource<FavoritesStore>::Shared().Get().WhenTaken([url, typed] {
      EnsureLoaded();
      Learn(url, typed);
    });
    return;
  }
  Add(url, typed ? 3 : 1);
  Prune();
  Store& store = Current();
  store.save.Schedule(kSaveDelayMs, [&store] { Write(store); });
}

std::string BestHost(const std::string& typed) {
  std::vector<Entry>& entries = Current().entries;
  EnsureLoaded();
  std::string text = DropWww(Text::Lower(Text::Trim(typed)));
  if (text.empty() || text.find_first_of(" /") != std::string::npos) return "";
  int best = -1;
  double best_score = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!Text::StartsWithNoCase(entries[i].host, text)) continue;
    double s = ScoreOf(entries[i]);
    if (s > best_score) {
      best = static_cast<int>(i);
      best_score = s;
    }
  }
  return best < 0 ? "" : entries[static_cast<std::size_t>(best)].host;
}

std::string Suggest(const std::string& typed) {
  std::vector<Entry>& entries = Current().entries;
  EnsureLoaded();
  std::string low = Text::Lower(typed);
  if (low.empty() || low.find_first_of(" /:") != std::string::npos) return "";
  std::string text = DropWww(low);
  if (text.empty()) return "";
  const std::size_t n = CharCount(text);
  int best = -1;
  double best_score = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& host = entries[i].host;
    if (CharCount(host) <= n || !Text::StartsWithNoCase(host, text)) continue;
    double s = ScoreOf(entries[i]);
    if (s > best_score) {
      best = static_cast<int>(i);
      best_score = s;
    }
  }
  if (best < 0) return "";
  return typed + FromChar(entries[static_cast<std::size_t>(best)].host, n);
}

std::vector<std::string> TopHosts(int n) {
  std::vector<Entry>& entries = Current().entries;
  EnsureLoaded();
  std::vector<std::string> hosts;
  if (n <= 0) return hosts;
  std::vector<double> scores(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) scores[i] = ScoreOf(entries[i]);
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  // Equal scores keep their list order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  for (std::size_t i = 0; i < order.size() && hosts.size() < static_cast<std::size_t>(n); ++i)
    hosts.push_back(entries[order[i]].host);
  return hosts;
}

void Save() { Write(Current()); }

void Clear() {
  Store& store = Current();
  store.entries.clear();
  store.loaded = true;
  Save();
  Settings::RemoveLeftoverCopies({kFile});
}

void Flush() { Current().save.Flush(); }

const std::vector<Entry>& Entries() { return Current().entries; }

namespace testing {
void Reset() {
  Store& store = Current();
  store.save.Drop();
  store.entries.clear();
  store.loaded = false;
}
}  // namespace testing

}  // namespace Habits
