#include "tab/page_index.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "core/web_address.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/text_case.h"

namespace PageIndex {
namespace {

constexpr const char* kFile = "pages.txt";
constexpr int kSaveDelayMs = 3000;
constexpr std::size_t kMaxLearned = 800;
// The store never holds more than it seeded from the history, which keeps no
// more than this: a longer file (an older version's) is read to its newest
// rows, the last ones, and the next save keeps only those.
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


// Field 2 is "time visits address"; the address may hold blanks itself.
void TakeLine(Store& store, const std::string& title, const std::string& value) {
  auto first = value.find(' ');
  if (first == std::string::npos || first == 0) return;
  auto second = value.find(' ', first + 1);
  if (second == std::string::npos || second == first + 1 || second + 1 >= value.size()) return;
  double visits = Numbers::Val(value.substr(first + 1, second - first - 1));
  Append(store, {value.substr(second + 1), title, Numbers::Val(value.substr(0, first)),
          visits < 1 ? 1 : Numbers::WholePart(visits)});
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
  if (store.loaded) return;
  store.loaded = true;
  if (platform::files::Exists(Settings::DataFolder() / kFile)) {
    std::vector<std::string> titles, values;
    if (const std::optional<std::string> text = Settings::ReadDataFileLastLines(kFile, kMaxRows))
      Settings::ParseList(*text, titles, values);
    for (std::size_t i = 0; i < values.size(); ++i) TakeLine(store, titles[i], values[i]);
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
  if (!Settings::Current().KeepHistory) return;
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
  Store& store = Current();
  store.save.Drop();
  store.pages.clear();
  store.by_url.clear();
  store.by_url_stale = true;
  store.loaded = false;
}
}  // namespace testing

}  // namespace PageIndex
