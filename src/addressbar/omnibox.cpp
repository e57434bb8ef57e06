// The suggestion rows: the top site, past and remote searches, and the
// favorites and visited pages ranked by their score.
#include "addressbar/omnibox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <string_view>
#include <unordered_map>

#include "addressbar/card_rows.h"
#include "addressbar/search_services.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings_browsing.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/text_case.h"
#include "platform/worker_end.h"
#include "tab/favicons.h"
#include "tab/habits.h"
#include "tab/page_index.h"

namespace Omnibox {

std::function<void(const std::string&)> RequestIcon = Favicons::RequestForURL;

namespace {

// One distinct address considered for the local rows. Its texts are the
// favorites' or the index's own, which stay as they are through one search: a
// text matching every favorite copies none of them.
struct Candidate {
  const std::string* url = nullptr;
  const std::string* title = nullptr;
  double score = 0;
  bool favorite = false;
  double time = 0;  // last visit in the index, 0 when not indexed
};

bool HasWebScheme(std::string_view lower) {
  return lower.starts_with("http://") || lower.starts_with("https://");
}

// The addresses considered for one text, each once.
struct Candidates {
  explicit Candidates(const FavoritesStore& store) : favorites(store), alone(store.Count(), false) {}
  const FavoritesStore& favorites;
  std::vector<Candidate> list;
  // The favorites whose address no other favorite has, by row: whether it is in the list. They
  // need no look-up of their address among the others, which with many favorites is most of a key.
  std::vector<bool> alone;
  std::unordered_map<std::string_view, std::size_t> of;  // any other case-folded address -> place in the list
  std::deque<std::string> folds;  // the folded addresses of the index's rows that `of` names
};

// What a row scores for the text: its address past the scheme or its title begins
// with it, a later word of the title does, the address holds it; and a favorite.
constexpr double kKeyBegins = 6, kTitleBegins = 5, kTitleWordBegins = 3, kKeyHolds = 1, kFavoriteScore = 4;

// spaced_low is " " + low: a later word of the title begins with the text. u and lt are the
// address and title in lower case; folded, the address folded, null to fold it here. row is
// the favorite's row, -1 for a row of the index.
void Consider(Candidates& candidates, int row, const std::string& url, const std::string& title,
              const std::string& u, const std::string& lt, const std::string* folded, const std::string& low,
              const std::string& spaced_low, const std::vector<std::string>& words) {
  const bool favorite = row >= 0;
  if (!HasWebScheme(std::string_view(u).substr(0, 8))) return;
  std::string_view key = std::string_view(u).substr(u.starts_with("https://") ? 8 : 7);
  if (key.starts_with("www.")) key.remove_prefix(4);
  // Every word must be in the title or the key (a word holds no blank, so none spans the two).
  for (const std::string& word : words)
    if (!word.empty() && lt.find(word) == std::string::npos && key.find(word) == std::string_view::npos)
      return;
  // Result pages feed the past searches, never the local rows.
  if (!SearchQueryOf(url).empty()) return;
  if (!folded) folded = &candidates.folds.emplace_back(platform::text::CaseFold(url));
  const FavoritesStore& favorites = candidates.favorites;
  if (favorite && !favorites.AddressShared(row)) {
    candidates.alone[static_cast<std::size_t>(row)] = true;
  } else {
    if (!favorite) {
      // The index's rows come after every favorite: one whose address is in the list already.
      const int of_favorite = favorites.URLIndexOfFolded(*folded);
      if (of_favorite >= 0 && !favorites.AddressShared(of_favorite) &&
          candidates.alone[static_cast<std::size_t>(of_favorite)])
        return;
    }
    // One look-up finds the address or takes its place in the list.
    const auto [known, added] = candidates.of.try_emplace(*folded, candidates.list.size());
    if (!added) {
      if (favorite) {
        candidates.list[known->second].favorite = true;
        candidates.list[known->second].score += kFavoriteScore;
      }
      return;
    }
  }
  double score = 0;
  if (key.starts_with(low)) score += kKeyBegins;
  if (lt.starts_with(low)) score += kTitleBegins;
  if (lt.find(spaced_low) != std::string::npos) score += kTitleWordBegins;
  if (key.find(low) != std::string_view::npos) score += kKeyHolds;
  if (favorite) score += kFavoriteScore;
  const int indexed = PageIndex::IndexOfFolded(*folded);
  const double visits = indexed >= 0 ? PageIndex::VisitsAt(indexed) : 1;
  score += std::log(visits + 1);
  const double t = indexed >= 0 ? PageIndex::TimeAt(indexed) : 0;
  if (t > 0) score += 2 / (1 + ((platform::WallSeconds() - t) / 86400) / 14);
  if (key.find('/') == std::string_view::npos || key.ends_with('/')) score += 1;
  candidates.list.push_back({&url, &title, score, favorite, t});
}

// Most favorites score only by the text: one address of one favorite, with a path
// and no visit. What such a favorite can score at most for a text is told from
// sorted copies of their lowered texts, without reading them all; a search stops
// reading them once its rows can be beaten by none of them. The other favorites
// (an address shared or with no path, a visited address) are read by every search.
struct FavoriteBounds {
  const FavoritesStore* store = nullptr;
  std::uint64_t version = 0;
  std::vector<int> rows;                               // the favorites, folders left out
  std::vector<std::string> urls, titles, folded;       // theirs, lowered and folded
  std::vector<bool> plain;                             // by row of the store
  std::vector<int> others;                             // the rows that are not plain, in order
  std::vector<std::string_view> keys, starts, words;   // the plain ones' addresses past the scheme, titles, title words; sorted
  std::vector<bool> pairs = std::vector<bool>(1 << 16);  // the byte pairs in some plain one's address past the scheme
  std::atomic<bool> ready{false};
  platform::WorkerEnd end;

  static bool AnyBegins(const std::vector<std::string_view>& sorted, std::string_view text) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), text);
    return at != sorted.end() && at->starts_with(text);
  }
  // Whether some address may hold the text: it does not when one of the text's pairs is in none.
  bool AnyHas(std::string_view low) const {
    for (std::size_t at = 0; at + 1 < low.size(); ++at)
      if (!pairs[Pair(low[at], low[at + 1])]) return false;
    return true;
  }
  static std::size_t Pair(char a, char b) {
    return static_cast<std::size_t>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
  }
  // The most a plain favorite scores for the text, summed as Consider sums it.
  double MostOfPlain(std::string_view low) const {
    double most = 0;
    if (AnyBegins(keys, low)) most += kKeyBegins;
    if (AnyBegins(starts, low)) most += kTitleBegins;
    if (AnyBegins(words, low)) most += kTitleWordBegins;
    if (AnyHas(low)) most += kKeyHolds;
    most += kFavoriteScore;
    most += std::log(1.0 + 1);  // not visited: one visit counted
    return most;
  }
  void Build() {
    std::unordered_map<std::string_view, std::size_t> sharing;
    for (const std::string& f : folded) ++sharing[f];
    std::size_t most_row = 0;
    for (const int row : rows) most_row = std::max(most_row, static_cast<std::size_t>(row) + 1);
    plain.assign(most_row, false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string_view key(urls[i]);
      bool is_plain = sharing[folded[i]] == 1;
      if (key.starts_with("https://"))
        key.remove_prefix(8);
      else if (key.starts_with("http://"))
        key.remove_prefix(7);
      else
        is_plain = false;
      if (key.starts_with("www.")) key.remove_prefix(4);
      if (key.find('/') == std::string_view::npos || key.ends_with('/')) is_plain = false;
      if (!is_plain) {
        others.push_back(rows[i]);
        continue;
      }
      plain[static_cast<std::size_t>(rows[i])] = true;
      keys.push_back(key);
      for (std::size_t at = 0; at + 1 < key.size(); ++at) pairs[Pair(key[at], key[at + 1])] = true;
      const std::string& t = titles[i];
      starts.emplace_back(t);
      for (std::size_t at = t.find(' '); at != std::string::npos; at = t.find(' ', at + 1))
        words.push_back(std::string_view(t).substr(at + 1));
    }
    std::sort(keys.begin(), keys.end());
    std::sort(starts.begin(), starts.end());
    std::sort(words.begin(), words.end());
  }
};

std::shared_ptr<FavoriteBounds>& CurrentBounds() {
  static std::shared_ptr<FavoriteBounds> bounds;
  return bounds;
}

bool plain_scan = false;
std::size_t favorites_read = 0;

std::size_t copied_on_loop = 0;

// New bounds with the texts of the rows' favorites as they are now, made on a worker of their own.
std::shared_ptr<FavoriteBounds> BuildOf(const FavoritesStore& rows) {
  auto bounds = std::make_shared<FavoriteBounds>();
  for (int row = 0; rows.IsRow(row); ++row) {
    if (rows.IsFolder(row)) continue;
    bounds->rows.push_back(row);
    bounds->urls.push_back(rows.LowURL(row));
    bounds->titles.push_back(rows.LowTitle(row));
    bounds->folded.push_back(rows.FoldedURL(row));
  }
  std::thread([bounds] {
    bounds->end.Run([&] {
      bounds->Build();
      bounds->ready = true;
    });
  }).detach();
  return bounds;
}

// The bounds stand for these rows of the store from now on.
void Install(std::shared_ptr<FavoriteBounds> bounds, const FavoritesStore& store) {
  bounds->store = &store;
  bounds->version = store.Version();
  CurrentBounds() = std::move(bounds);
}

// Starts making the bounds of the store's rows on a worker unless they are made or on their way.
void PrepareBounds(const FavoritesStore& store) {
  const std::shared_ptr<FavoriteBounds>& current = CurrentBounds();
  if (current && current->store == &store && current->version == store.Version()) return;
  Install(BuildOf(store), store);
  copied_on_loop += CurrentBounds()->rows.size();
}

bool InList(const std::vector<std::string>& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& s) { return Text::EqualsNoCase(s, text); });
}

}  // namespace

Model::~Model() { DropFetch(); }

bool Model::OwnerPrivate() const { return Owner && Owner->IsPrivateWindow(); }

void Model::AddLocalRows(const std::string& text) {
  const std::string low = Text::Lower(text);
  const std::string spaced_low = " " + low;
  const std::vector<std::string> words = Text::Split(low, ' ');
  Candidates candidates(favorites_);
  const int count = PageIndex::Count();
  // The store lowered and folded each favorite as it came or changed.
  const auto consider = [&](int row) {
    ++favorites_read;
    Consider(candidates, row, favorites_.URL(row), favorites_.Title(row), favorites_.LowURL(row),
             favorites_.LowTitle(row), &favorites_.FoldedURL(row), low, spaced_low, words);
  };
  std::shared_ptr<FavoriteBounds> bounds;
  if (!plain_scan && !low.empty()) {
    PrepareBounds(favorites_);
    if (CurrentBounds()->ready) bounds = CurrentBounds();
  }
  if (!bounds) {
    for (int row = 0; favorites_.IsRow(row); ++row)
      if (!favorites_.IsFolder(row)) consider(row);
  } else {
    // The plain favorites in row order until enough rows score what no plain one can
    // beat (a tie goes to the earlier row); the others, in row order, all of them.
    std::vector<int> others = bounds->others;
    for (int j = 0; j < count; ++j) {
      const int of = favorites_.URLIndexOfFolded(platform::text::CaseFold(PageIndex::UrlAt(j)));
      if (of >= 0 && bounds->plain[static_cast<std::size_t>(of)]) others.push_back(of);
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    const double most = bounds->MostOfPlain(low);
    std::size_t unbeaten = 0, next_other = 0;
    const int rows = static_cast<int>(bounds->plain.size());
    for (int row = 0; row < rows && unbeaten < kLocalRows; ++row) {
      const bool other = next_other < others.size() && others[next_other] == row;
      if (other) ++next_other;
      if (!other && !bounds->plain[static_cast<std::size_t>(row)]) continue;
      const std::size_t before = candidates.list.size();
      consider(row);
      // A row's score only grows as later favorites of its address come.
      if (candidates.list.size() > before && candidates.list.back().score >= most) ++unbeaten;
    }
    for (; next_other < others.size(); ++next_other) consider(others[next_other]);
  }
  for (int j = 0; j < count; ++j) {
    const std::string& url = PageIndex::UrlAt(j);
    Consider(candidates, -1, url, PageIndex::TitleAt(j), Text::Lower(url), Text::Lower(PageIndex::TitleAt(j)),
             nullptr, low, spaced_low, words);
  }
  for (std::size_t pick = 0; pick < kLocalRows; ++pick) {
    Candidate* best = nullptr;
    double best_score = -1;
    for (Candidate& c : candidates.list) {
      if (c.score > best_score) {
        best = &c;
        best_score = c.score;
      }
    }
    if (!best) return;
    if (pick == 0) AddRow(kHeader, Loc::T("Signets et historique"), "", "", "");
    const std::string url = *best->url, title = *best->title;
    const std::string host = PageIndex::HostOf(url);
    std::string sub = host;
    if (best->favorite)
      sub += "  •  " + Loc::T("Signet");
    else if (best->time > 0)
      sub += "  •  " + Loc::F("Consultation : {1}", Ago(best->time));
    AddRow(best->favorite ? kFavorite : kVisited, title.empty() ? url : title, sub, url, url);
    if (!OwnerPrivate()) RequestIcon(url);
    best->score = -2;
  }
}

void Model::AddRow(int kind, const std::string& title, const std::string& sub, const std::string& fill,
            const std::string& url) {
  Rows.push_back({kind, title, sub, fill, url});
}

void Model::BuildRows(const std::string& text) {
  const std::string low = Text::Lower(text);
  Rows.clear();

  if (std::string host = Habits::BestHost(text); !host.empty()) {
    std::string title = PageIndex::TitleForHost(host);
    const std::string icon = "https://" + host + "/";
    AddRow(kTopSite, title.empty() ? host : title, host, host, icon);
    if (!OwnerPrivate()) RequestIcon(icon);
  }

  // The newest and the second-newest distinct earlier searches that the text begins.
  std::vector<std::string> searches;
  std::vector<double> times;
  const int count = PageIndex::Count();
  for (std::size_t pass = 0; pass < kPastSearches; ++pass) {
    std::string best;
    double best_time = 0;
    for (int j = 0; j < count; ++j) {
      const double t = PageIndex::TimeAt(j);
      if (t <= best_time) continue;
      std::string q = SearchQueryOf(PageIndex::UrlAt(j));
      if (q.empty()) continue;
      const std::string ql = Text::Lower(q);
      if (ql == low || !ql.starts_with(low) || InList(searches, q)) continue;
      best = std::move(q);
      best_time = t;
    }
    if (best.empty()) break;
    searches.push_back(best);
    times.push_back(best_time);
  }
  for (const std::string& r : Remote) {
    if (searches.size() >= kSearchRows) break;
    if (Text::Lower(r).starts_with(low) && !InList(searches, r)) {
      searches.push_back(r);
      times.push_back(0);
    }
  }
  if (!searches.empty()) {
    AddRow(kHeader, Loc::F("Suggestions {1}", Settings::Browsing().EngineName), "", "", "");
    for (std::size_t i = 0; i < searches.size(); ++i) {
      if (times[i] > 0)
        AddRow(kPastSearch, searches[i], Ago(times[i]), searches[i], "");
      else
        AddRow(kRemote, searches[i], "", searches[i], "");
    }
  }

  AddLocalRows(text);
}

void Model::Update(OmniboxOwner* window, const std::string& text, bool completed) {
  const std::string trimmed = Text::Trim(text);
  if (trimmed.empty()) {
    if (window) window->HideSuggest();
    return;
  }
  Owner = window;
  if (!Text::EqualsNoCase(trimmed, Typed)) UserMoved = false;
  Typed = trimmed;
  TypedRaw = text;
  Completed = completed;
  BuildRows(trimmed);
  DefaultSelection();
  ScheduleRemote(trimmed);
  if (Owner) Owner->SuggestChanged();
}

void Model::DefaultSelection() {
  Sel = -1;
  if (Completed && !Rows.empty() && Rows[0].kind == kTopSite) Sel = 0;
}

std::string Model::FillAt(int row) const {
  if (row < 0 || row >= RowCount()) return "";
  return Rows[static_cast<std::size_t>(row)].fill;
}

int Model::RowCount() const { return static_cast<int>(Rows.size()); }

void Model::Close() {
  Rows.clear();
  Remote.clear();
  Sel = -1;
  Hover = -1;
  UserMoved = false;
  Completed = false;
  RemoteFor.clear();
  Typed.clear();
  ++Token;  // a reply still on its way is dropped
  DropFetch();
  Owner = nullptr;
}

std::string SearchQueryOf(const std::string& url) {
  // Every result page carries its query as "q="; most addresses end here.
  if (Text::FindAsciiNoCase(url, "q=") == std::string::npos) return "";
  const std::string lower = Text::Lower(url);
  if (!HasWebScheme(lower)) return "";
  const std::string host = PageIndex::HostOf(url);
  const bool search_path = lower.find("/search?") != std::string::npos;
  const bool result_page =
      (search_path && Text::StartsWithNoCase(host, SearchServices::GoogleDomain + ".")) ||
      (search_path && Text::EqualsNoCase(host, SearchServices::BingHost)) ||
      (Text::EqualsNoCase(host, SearchServices::DuckDuckGoHost) && lower.find("q=") != std::string::npos) ||
      (search_path && Text::EqualsNoCase(host, SearchServices::EcosiaHost));
  if (!result_page) return "";
  std::size_t at = Text::FindAsciiNoCase(url, "?q=");
  if (at == std::string::npos) at = Text::FindAsciiNoCase(url, "&q=");
  if (at == std::string::npos) return "";
  std::string query = url.substr(at + 3);
  query = query.substr(0, query.find('&'));
  query = query.substr(0, query.find('#'));
  std::replace(query.begin(), query.end(), '+', ' ');
  return Text::Trim(Text::ValidUTF8(platform::crypto::UrlDecode(query)));
}

std::string Ago(double time) {
  // Held within reach of whole numbers, whatever a file said the time was.
  const double d = std::clamp(platform::WallSeconds() - time, -1.0, 1e15);
  if (d < 60) return Loc::T("à l'instant");
  const auto str = [](std::int64_t n) { return Numbers::Str(n); };
  const auto m = static_cast<std::int64_t>(std::floor(d / 60));
  if (m < 60) return Loc::F(m == 1 ? "il y a {1} minute" : "il y a {1} minutes", str(m));
  const std::int64_t h = m / 60;
  if (h < 24) return Loc::F(h == 1 ? "il y a {1} heure" : "il y a {1} heures", str(h));
  const std::int64_t n = h / 24;
  if (n < 14) return Loc::F(n == 1 ? "il y a {1} jour" : "il y a {1} jours", str(n));
  if (n < 60) return Loc::F("il y a {1} semaines", str(n / 7));
  if (n >= 365) {
    const std::int64_t y = n / 365;
    return Loc::F(y == 1 ? "il y a {1} an" : "il y a {1} ans", str(y));
  }
  return Loc::F("il y a {1} mois", str(n / 30));
}

FavoritesStore::TakenRows BoundsOfRead(const FavoritesStore& rows) {
  std::shared_ptr<FavoriteBounds> bounds = BuildOf(rows);
  return [bounds = std::move(bounds)](const FavoritesStore& store) { Install(bounds, store); };
}

void Model::Prepare() {
  // Never by waiting for the favorites still read at the start: the first key makes them then.
  if (!plain_scan && !favorites_.Loading()) PrepareBounds(favorites_);
}

namespace testing {
void SetPlainScan(bool plain) { plain_scan = plain; }
std::size_t FavoritesRead() { return favorites_read; }
std::size_t FavoritesCopiedOnLoop() { return copied_on_loop; }
void WaitForBounds() {
  if (const std::shared_ptr<FavoriteBounds> bounds = CurrentBounds()) bounds->end.Wait();
}
}  // namespace testing

}  // namespace Omnibox
