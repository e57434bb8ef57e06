/*
 * Keeps the list of visited web pages, each with its title, last visit and visit count, in memory
 * and in a text file. EnsureLoaded fills the list once, from that file or else from the history;
 * Learn adds or refreshes a page and arms one delayed Save of the whole list. IndexOfURL finds a
 * page through a map that is rebuilt only when marked stale. UrlAt, TitleAt, TimeAt and VisitsAt
 * load nothing themselves, so Count or IndexOfURL has to come first, and an index holds only until
 * the list loses entries. The state is file-wide and has no lock.
 */
#include "addressbar/page_index.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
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
constexpr std::size_t kTitleBound = 100000;
// Pages may make their addresses and titles as long as they like: such giants
// would be rewritten with the whole file and walked on every keystroke.
constexpr std::size_t kMaxURL = 8192;
constexpr std::size_t kMaxTitleChars = 1024;

// time is in seconds, and 0 for a page taken over from the history; visits is at least 1.
struct Page {
  std::string url;
  std::string title;
  double time = 0;
  int visits = 1;
};

std::vector<Page> mPages;
bool mLoaded = false;
bool mSavePending = false;
platform::TimerId mSaveTimer = 0;
// Case-folded address -> first entry with it; rebuilt after entries go.
std::unordered_map<std::string, int> mByURL;
bool mByURLStale = true;

// emplace leaves an existing key alone, so the first of several equal addresses keeps its index.
// The size is read before push_back because it is the new entry's index.
void Append(Page page) {
  if (!mByURLStale) mByURL.emplace(platform::text::CaseFold(page.url), static_cast<int>(mPages.size()));
  mPages.push_back(std::move(page));
}

void SaveLater() {
  mSavePending = false;
  mSaveTimer = 0;
  Save();
}

// Field 2 is "time visits address"; the address may hold blanks itself.
void TakeLine(const std::string& title, const std::string& value) {
  // For "1700000000 3 ADDRESS", first is 10 and second is 12, so visits is 3 and the address
  // starts at 13. A line with an empty time, count or address is dropped.
  auto first = value.find(' ');
  if (first == std::string::npos || first == 0) return;
  auto second = value.find(' ', first + 1);
  if (second == std::string::npos || second == first + 1 || second + 1 >= value.size()) return;
  double visits = Numbers::Val(value.substr(first + 1, second - first - 1));
  Append({value.substr(second + 1), title, Numbers::Val(value.substr(0, first)),
          visits < 1 ? 1 : Numbers::WholePart(visits)});
}

// Needs at least one entry in the list. Undated pages have time 0 and so go before those learned
// from a visit; erasing shifts the later indexes, which is why the map turns stale.
void RemoveOldest() {
  std::size_t oldest = 0;
  for (std::size_t i = 1; i < mPages.size(); ++i)
    if (mPages[i].time < mPages[oldest].time) oldest = i;
  mPages.erase(mPages.begin() + static_cast<std::ptrdiff_t>(oldest));
  mByURLStale = true;
}

const std::string kNone;

const Page* At(int index) {
  if (index < 0 || index >= static_cast<int>(mPages.size())) return nullptr;
  return &mPages[static_cast<std::size_t>(index)];
}

}  // namespace

std::string HostOf(const std::string& url) { return WebAddress::WebHost(url); }

void EnsureLoaded() {
  if (mLoaded) return;
  // Set before the work, so loading runs once even when the file yields no pages.
  mLoaded = true;
  if (platform::files::Exists(Settings::DataFolder() / kFile)) {
    std::vector<std::string> titles, values;
    Settings::LoadList(kFile, titles, values);
    for (std::size_t i = 0; i < values.size(); ++i) TakeLine(titles[i], values[i]);
    return;
  }
  // First run with the index: every web address of the history, newest first, undated.
  for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i) {
    const std::string& url = Settings::History().URLs()[i];
    if (!Text::StartsWithNoCase(url, "http")) continue;
    Append({url, i < Settings::History().Titles().size() ? Settings::History().Titles()[i] : std::string(), 0, 1});
  }
  Save();
}

int Count() {
  EnsureLoaded();
  return static_cast<int>(mPages.size());
}

const std::string& UrlAt(int index) { return At(index) ? At(index)->url : kNone; }
const std::string& TitleAt(int index) { return At(index) ? At(index)->title : kNone; }
double TimeAt(int index) { return At(index) ? At(index)->time : 0.0; }
int VisitsAt(int index) { return At(index) ? At(index)->visits : 1; }

int IndexOfURL(const std::string& url) {
  EnsureLoaded();
  if (mByURLStale) {
    mByURL.clear();
    for (std::size_t i = 0; i < mPages.size(); ++i)
      mByURL.emplace(platform::text::CaseFold(mPages[i].url), static_cast<int>(i));
    mByURLStale = false;
  }
  auto it = mByURL.find(platform::text::CaseFold(url));
  return it == mByURL.end() ? -1 : it->second;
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
  if (known >= 0) {
    Page& page = mPages[static_cast<std::size_t>(known)];
    page.time = now;
    if (page.visits < std::numeric_limits<int>::max()) ++page.visits;  // a stored giant stays at the top
    if (!clean.empty()) page.title = clean;
  } else {
    Append({url, clean, now, 1});
    if (mPages.size() > kMaxLearned) RemoveOldest();
  }
  // A save already waiting writes the whole list when it fires, so ten visits within three seconds
  // cost one write, and later visits do not push it back.
  if (mSavePending) return;
  mSavePending = true;
  mSaveTimer = platform::CallLater(kSaveDelayMs, SaveLater);
}

// Takes the title of the host's titled page with the shortest address; on equal length the earlier
// entry stays. Lengths of 40, 25 and 25 choose the second.
std::string TitleForHost(const std::string& host) {
  EnsureLoaded();
  const Page* best = nullptr;
  std::size_t bound = kTitleBound;
  for (const Page& page : mPages) {
    if (page.title.empty()) continue;
    std::size_t length = 0;  // in characters
    // Skips UTF-8 continuation bytes, so a two-byte letter counts as one.
    for (char c : page.url) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (length >= bound || !Text::EqualsNoCase(HostOf(page.url), host)) continue;
    best = &page;
    bound = length;
  }
  return best ? best->title : std::string();
}

void Save() {
  // The browser's file: a web app's copy would write its own visits over the browser's.
  if (Settings::InWebAppProcess()) return;
  std::vector<std::string> titles, values;
  for (const Page& page : mPages) {
    titles.push_back(page.title);
    values.push_back(Numbers::Str(Numbers::WholePart64(page.time)) + " " + Numbers::Str(page.visits) + " " +
                     page.url);
  }
  Settings::SaveList(kFile, titles, values);
}

void Clear() {
  mPages.clear();
  mByURLStale = true;
  // Keeps a later EnsureLoaded from filling the emptied list again from the file or the history.
  mLoaded = true;
  Save();
  Settings::RemoveLeftoverCopies({kFile});
}

void Flush() {
  if (!mSavePending) return;
  platform::CancelTimer(mSaveTimer);
  SaveLater();
}

namespace testing {
void Reset() {
  // A timer left running would save the emptied list over the file.
  if (mSavePending) platform::CancelTimer(mSaveTimer);
  mPages.clear();
  mByURL.clear();
  mByURLStale = true;
  mLoaded = false;
  mSavePending = false;
  mSaveTimer = 0;
}
}  // namespace testing

}  // namespace PageIndex
