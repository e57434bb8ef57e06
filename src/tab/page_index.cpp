#include "tab/page_index.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "core/web_address.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/worker_end.h"
#include "platform/text_case.h"

namespace PageIndex {
namespace {

constexpr const char* kFile = "pages.txt";
constexpr int kSaveDelayMs = 3000;
constexpr std::size_t kMaxLearned = 800;
// The store never holds more than it seeded from the history, which keeps no
// more than this: of a longer file (an older version's, another tool's) the
// rows that rank highest are kept, wherever they stand, and the next save
// keeps only those.
constexpr std::size_t kMaxRows = 2000;
constexpr std::size_t kTitleBound = 100000;
// Pages may make their addresses and titles as long as they like: such giants
// would be rewritten with the whole file and walked on every keystroke.
constexpr std::size_t kMaxURL = 8192;
constexpr std::size_t kMaxTitleChars = 1024;

void Append(Store& store, Page page) {
  if (!store.by_url_stale)
    store.by_url.emplace(platform::text::CaseFold(page.url), static_cast<int>(store.pages.size()));
  store.pages.push_back(std::move(page));
}

void Write(const Store& store) {
  // The browser's file: a web app's copy would write its own visits over the browser's.
  if (Settings::InWebAppProcess()) return;
  std::vector<std::string> titles, values;
  for (const Page& page : store.pages) {
    titles.push_back(page.title);
    values.push_back(Numbers::Str(Numbers::WholePart64(page.time)) + " " + Numbers::Str(page.visits) + " " +
                     page.url);
  }
  // Written after each burst of visits and at a first run's seeding, while the window starts: a
  // disk busy elsewhere holds the worker, never the loop.
  Settings::WriteDataFileOffLoop(kFile, Settings::ListText(titles, values));
}


// Field 2 is "time visits address"; the address may hold blanks itself. False
// for a line of another form.
bool ParseLine(std::string_view title, std::string_view value, Page& page) {
  auto first = value.find(' ');
  if (first == std::string_view::npos || first == 0) return false;
  auto second = value.find(' ', first + 1);
  if (second == std::string_view::npos || second == first + 1 || second + 1 >= value.size()) return false;
  double visits = Numbers::Val(std::string(value.substr(first + 1, second - first - 1)));
  page = {std::string(value.substr(second + 1)), std::string(title), Numbers::Val(std::string(value.substr(0, first))),
          visits < 1 ? 1 : Numbers::WholePart(visits)};
  return true;
}

// How high a page ranks among those kept: its use and how recent its last
// visit is, weighed as the address bar weighs them.
double Rank(const Page& page, double now) {
  double rank = std::log(static_cast<double>(page.visits) + 1);
  if (page.time > 0) rank += 2 / (1 + ((now - page.time) / 86400) / 14);
  return rank;
}

// The file's rows, the highest-ranking kMaxRows of them in their order; bad
// counts the lines of another form. Touches nothing of the loop's.
std::vector<Page> FileRows(std::string_view text, std::size_t& bad) {
  struct Row {
    std::string_view title, value;
    double rank = 0;
  };
  std::vector<Row> rows;
  const double now = platform::WallSeconds();
  Page page;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    start = lf == std::string_view::npos ? text.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    std::string_view value = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    value = value.substr(0, value.find('\t'));
    if (tab == std::string_view::npos || !ParseLine(line.substr(0, tab), value, page)) {
      ++bad;
      continue;
    }
    rows.push_back({line.substr(0, tab), value, Rank(page, now)});
  }
  if (rows.size() > kMaxRows) {
    std::vector<double> ranks;
    ranks.reserve(rows.size());
    for (const Row& row : rows) ranks.push_back(row.rank);
    std::nth_element(ranks.begin(), ranks.begin() + (kMaxRows - 1), ranks.end(), std::greater<>());
    const double least = ranks[kMaxRows - 1];
    // Rows above the least kept rank all stay; of those tied with it, the later ones (newer in the file).
    std::size_t above = 0;
    for (const Row& row : rows) above += row.rank > least;
    std::size_t tied = kMaxRows - above;
    for (std::size_t i = rows.size(); i-- > 0;) {
      if (rows[i].rank < least) rows[i].rank = -1;
      else if (rows[i].rank == least && (tied == 0 || (--tied, false))) rows[i].rank = -1;
    }
  }
  std::vector<Page> kept;
  for (const Row& row : rows)
    if (row.rank >= 0 && ParseLine(row.title, row.value, page)) kept.push_back(std::move(page));
  return kept;
}

void TakeFile(Store& store, std::string_view text, std::size_t& bad) {
  for (Page& page : FileRows(text, bad)) Append(store, std::move(page));
}

// A reading of the file on a worker, for the store it was started for.
struct Reading {
  Store* store = nullptr;
  Settings::DataFileRead read;
  std::vector<Page> pages;
  std::size_t bad = 0;
  platform::WorkerEnd end;
  bool taken = false;  // loop only
};
std::shared_ptr<Reading> mReading;

// The reading's rows become the store's; a use before the worker is done waits for it.
void TakeReading(Reading& job) {
  job.end.Wait();
  job.taken = true;
  Settings::NoteDataFileRead(job.read);
  Store& store = *job.store;
  for (Page& page : job.pages) Append(store, std::move(page));
  job.pages.clear();
  Settings::NoteBadRows(kFile, job.bad);
}

void RemoveOldest(Store& store) {
  std::vector<Page>& pages = store.pages;
  std::size_t oldest = 0;
  for (std::size_t i = 1; i < pages.size(); ++i)
    if (pages[i].time < pages[oldest].time) oldest = i;
  pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(oldest));
  store.by_url_stale = true;
}

const std::string kNone;

const Page* At(int index) {
  const std::vector<Page>& pages = Current().pages;
  if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<std::size_t>(index)];
}

}  // namespace

Store& Current() { return StoreSource<Store>::Shared().Get(); }

void UseStore(std::function<Store&()> store) { StoreSource<Store>::Shared().Use(std::move(store)); }

std::string HostOf(const std::string& url) { return WebAddress::WebHost(url); }

void EnsureLoaded() {
  Store& store = Current();
  if (mReading && !mReading->taken && mReading->store == &store) {
    const std::shared_ptr<Reading> job = mReading;
    TakeReading(*job);
  }
  if (store.loaded) return;
  store.loaded = true;
  if (platform::files::Exists(Settings::DataFolder() / kFile)) {
    std::size_t bad = 0;
    if (const std::optional<std::string> text = Settings::ReadDataFile(kFile)) TakeFile(store, *text, bad);
    Settings::NoteBadRows(kFile, bad);
    return;
  }
  // First run with the index: every web address of the history, newest first, undated.
  for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i) {
    const std::string& url = Settings::History().URLs()[i];
    if (!Text::StartsWithNoCase(url, "http")) continue;
    Append(store, {url, i < Settings::History().Titles().size() ? Settings::History().Titles()[i] : std::string(), 0, 1});
  }
  Save();
}

void LoadOffLoop() {
  Store& store = Current();
  if (store.loaded || (mReading && !mReading->taken && mReading->store == &store)) return;
  // A first run seeds from the history, on the loop.
  if (!platform::files::Exists(Settings::DataFolder() / kFile)) {
    EnsureLoaded();
    return;
  }
  store.loaded = true;
  auto job = std::make_shared<Reading>();
  job->store = &store;
  job->read = Settings::BeginDataFileRead(kFile);
  mReading = job;
  platform::RunOffLoop(
      [job] {
        job->end.Run([&job] {
          Settings::ReadDataFileOnWorker(job->read);
          if (job->read.text) job->pages = FileRows(*job->read.text, job->bad);
        });
      },
      [job] {
        if (!job->taken && mReading == job && &Current() == job->store) TakeReading(*job);
      });
}

bool Loading() { return mReading && !mReading->taken; }

int Count() {
  EnsureLoaded();
  return static_cast<int>(Current().pages.size());
}

const std::string& UrlAt(int index) { return At(index) ? At(index)->url : kNone; }
const std::string& TitleAt(int index) { return At(index) ? At(index)->title : kNone; }
double TimeAt(int index) { return At(index) ? At(index)->time : 0.0; }
int VisitsAt(int index) { return At(index) ? At(index)->visits : 1; }

int IndexOfURL(const std::string& url) { return IndexOfFolded(platform::text::CaseFold(url)); }

int IndexOfFolded(const std::string& folded) {
  EnsureLoaded();
  Store& store = Current();
  if (store.by_url_stale) {
    store.by_url.clear();
    for (std::size_t i = 0; i < store.pages.size(); ++i)
      store.by_url.emplace(platform::text::CaseFold(store.pages[i].url), static_cast<int>(i));
    store.by_url_stale = false;
  }
  auto it = store.by_url.find(folded);
  return it == store.by_url.end() ? -1 : it->second;
}

void Learn(const std::string& url, const std::string& title) {
  if (!Settings::Privacy().KeepHistory) return;
  const std::string low = Text::Lower(url);
  if (low.rfind("http://", 0) != 0 && low.rfind("https://", 0) != 0) return;
  if (low.find("vovazur.ido") != std::string::npos || low.find("rezuvid_erreur") != std::string::npos) return;
  if (url.size() > kMaxURL) return;
  EnsureLoaded();
  const double now = platform::WallSeconds();
  const std::string clean = Text::LeftChars(Text::Trim(title), kMaxTitleChars);
  int known = IndexOfURL(url);
  Store& store = Current();
  if (known >= 0) {
    Page& page = store.pages[static_cast<std::size_t>(known)];
    page.time = now;
    if (page.visits < std::numeric_limits<int>::max()) ++page.visits;  // a stored giant stays at the top
    if (!clean.empty()) page.title = clean;
  } else {
    Append(store, {url, clean, now, 1});
    if (store.pages.size() > kMaxLearned) RemoveOldest(store);
  }
  store.save.Schedule(kSaveDelayMs, [&store] { Write(store); });
}

std::string TitleForHost(const std::string& host) {
  EnsureLoaded();
  const Page* best = nullptr;
  std::size_t bound = kTitleBound;
  for (const Page& page : Current().pages) {
    if (page.title.empty()) continue;
    std::size_t length = 0;  // in characters
    for (char c : page.url) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (length >= bound || !Text::EqualsNoCase(HostOf(page.url), host)) continue;
    best = &page;
    bound = length;
  }
  return best ? best->title : std::string();
}

void Save() { Write(Current()); }

void Clear() {
  Store& store = Current();
  store.pages.clear();
  store.by_url_stale = true;
  store.loaded = true;
  Save();
  Settings::RemoveLeftoverCopies({kFile});
}

void Flush() { Current().save.Flush(); }

namespace testing {
void Reset() {
  if (mReading && !mReading->taken) TakeReading(*mReading);
  mReading.reset();
  Store& store = Current();
  store.save.Drop();
  store.pages.clear();
  store.by_url.clear();
  store.by_url_stale = true;
  store.loaded = false;
}
}  // namespace testing

}  // namespace PageIndex
