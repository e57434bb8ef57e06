#include "privacy/site_data.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/list_files.h"
#include "core/loc.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/loop.h"

namespace SiteData {

namespace {

class LastingStore : public Store {
 public:
  bool Reachable() override { return platform::WebContext::Shared().KeepsData(); }
  bool Fetch(platform::WebDataFetched done) override {
    return platform::WebContext::Shared().FetchData(std::move(done));
  }
  bool Remove(const std::vector<platform::WebDataRecord>& records, unsigned kinds,
              std::function<void()> done) override {
    return platform::WebContext::Shared().RemoveData(records, std::move(done), kinds);
  }
  bool Clear(unsigned kinds, std::function<void()> done) override {
    return platform::WebContext::Shared().ClearData(std::move(done), kinds);
  }
};

Store* mStore = nullptr;
// The list of the latest listing that gave one; the page's indexes name its entries.
std::vector<platform::WebDataRecord> mRecords;
Listener mListener;
// The late removal of the disk cache: of every site, or of these. Kept until
// a pass has been done with no removal since.
platform::TimerId mLate = 0;
bool mLateAll = false;
std::vector<platform::WebDataRecord> mLateSites;
int mRemovals = 0;
// The late passes done since the last removal, and whether a listing after one lacked every removed site.
int mLatePasses = 0;
bool mSeenGone = false;
std::filesystem::path mOwedFolder;

namespace files = platform::files;

constexpr char kOwedFile[] = "cache-a-retirer.txt";
constexpr char kSiteKey[] = "site";
constexpr char kAllKey[] = "tout";
// The last line: a file without it was cut short.
constexpr char kEndKey[] = "fin";
constexpr std::uintmax_t kOwedMaxBytes = 1 << 20;

Store& TheStore() {
  static LastingStore lasting;
  return mStore ? *mStore : lasting;
}

void Report(const std::string& list, const std::string& error) {
  // Copied first: the listener may close its window, which lets go of it.
  if (Listener listener = mListener) listener(list, error);
}

const char* const kOutOfReach = "Les données des sites ne sont pas accessibles sur ce Mac.";

void FetchDone(std::optional<std::vector<platform::WebDataRecord>> records) {
  // A listing that failed must not read as "no site keeps anything".
  if (!records) {
    Report("[]", Loc::T(kOutOfReach));
    return;
  }
  mRecords = std::move(*records);
  Report(ListJS(mRecords), "");
}

void RemoveDone() { Fetch(); }

constexpr unsigned kDiskCache = static_cast<unsigned>(platform::WebDataType::DiskCache);

files::fs::path OwedFile() { return (mOwedFolder.empty() ? Settings::DataFolder() : mOwedFolder) / kOwedFile; }

// Written at once, so that a kill before the late pass leaves it too.
void WriteOwed() {
  std::vector<std::string> keys, values;
  bool all = mLateAll;
  for (const platform::WebDataRecord& site : mLateSites) {
    // A name the list file would not give back whole could not be found again.
    if (site.name.empty() || Settings::Clean(site.name) != site.name) all = true;
    keys.push_back(kSiteKey);
    values.push_back(site.name);
  }
  if (all) keys = {kAllKey}, values = {""};
  keys.push_back(kEndKey);
  values.push_back("");
  files::WriteFileAtomic(OwedFile(), Settings::ListText(keys, values), {.private_mode = true});
}

// The sites a file names; nothing for every site, also when the file is not whole.
std::optional<std::vector<std::string>> OwedSites(const files::ReadResult& read) {
  if (!read.ok()) return std::nullopt;
  std::vector<std::string> keys, values;
  Settings::ParseList(read.data, keys, values);
  if (keys.empty() || keys.back() != kEndKey) return std::nullopt;
  std::vector<std::string> sites;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    if (keys[i] != kSiteKey || values[i].empty()) return std::nullopt;
    sites.push_back(values[i]);
  }
  return sites;
}

void RemoveLateCache();

// The debt is paid: the last pass done, with no removal since.
void Settled() {
  mLateAll = false;
  mLateSites.clear();
  mLatePasses = 0;
  mSeenGone = false;
  files::Delete(OwedFile());
}

// A write can land after a listing that lacked the site (the engine's queue of writes is long on a
// slow machine): the passes go on, each twice as late as the one before, up to the last.
void PassDone() {
  if (mLatePasses >= kLatePasses)
    Settled();
  else
    mLate = platform::CallLater(kLateCacheMs << mLatePasses, RemoveLateCache);
}

// After a pass, the listing tells whether a late write brought a removed site
// back. Until a listing lacks every removed site, what comes back is the load's
// from before the removal, and every kind of it goes again; after one, it may be
// a new visit's, whose cookies and storage are the user's: only its disk cache
// goes, at the next pass.
void CheckAfterPass(int removals, std::optional<std::vector<platform::WebDataRecord>> records) {
  if (removals != mRemovals || !records) {  // a newer removal owes its own pass
    FetchDone(std::move(records));
    return;
  }
  std::vector<platform::WebDataRecord> back;
  for (const platform::WebDataRecord& record : *records)
    if (std::any_of(mLateSites.begin(), mLateSites.end(),
                    [&](const platform::WebDataRecord& site) { return site.name == record.name; }))
      back.push_back(record);
  if (back.empty()) mSeenGone = true;
  const bool again = !back.empty() && !mSeenGone && mLatePasses < kLatePasses;
  PassDone();
  if (!again || !TheStore().Remove(back, platform::kEveryWebDataKind, RemoveDone)) FetchDone(std::move(records));
}

void RemoveLateCache() {
  mLate = 0;
  ++mLatePasses;
  const int removals = mRemovals;
  if (mLateAll) {
    TheStore().Clear(kDiskCache, [removals] {
      if (removals == mRemovals) PassDone();
      RemoveDone();
    });
    return;
  }
  TheStore().Remove(mLateSites, kDiskCache, [removals] {
    if (removals != mRemovals || !TheStore().Fetch([removals](auto records) { CheckAfterPass(removals, std::move(records)); }))
      RemoveDone();
  });
}

// Counted from the last removal, so that one late pass covers them all.
void RemoveCacheLater() {
  ++mRemovals;
  mLatePasses = 0;
  mSeenGone = false;
  WriteOwed();
  platform::CancelTimer(mLate);
  mLate = platform::CallLater(kLateCacheMs, RemoveLateCache);
}

}  // namespace

void SetListener(Listener listener) { mListener = std::move(listener); }

void Fetch() {
  if (!TheStore().Reachable() || !TheStore().Fetch(FetchDone)) Report("[]", Loc::T(kOutOfReach));
}

void RemoveSite(int i, const std::string& name) {
  if (i < 0 || static_cast<std::size_t>(i) >= mRecords.size()) return;
  const platform::WebDataRecord& record = mRecords[static_cast<std::size_t>(i)];
  if (record.name != name) {
    Fetch();
    return;
  }
  if (!mLateAll) mLateSites.push_back(record);
  TheStore().Remove({record}, platform::kEveryWebDataKind, RemoveDone);
  RemoveCacheLater();
}

void RemoveAll() {
  if (!TheStore().Reachable()) return;
  ClearProbeCookies();
  mLateAll = true;
  mLateSites.clear();
  TheStore().Clear(platform::kEveryWebDataKind, RemoveDone);
  RemoveCacheLater();
}

void KeepOwedIn(const std::filesystem::path& folder) { mOwedFolder = folder; }

void SettleOwed(std::function<void()> then) {
  const files::fs::path file = OwedFile();
  if (!files::Exists(file) || !TheStore().Reachable()) {
    then();
    return;
  }
  auto next = std::make_shared<std::function<void()>>(std::move(then));
  const auto go_on = [next] {
    if (std::function<void()> f = std::exchange(*next, nullptr)) f();
  };
  const platform::TimerId bound = platform::CallLater(kSettleBoundMs, go_on);
  const int removals = mRemovals;
  const auto done = [file, removals, bound, go_on] {
    // A removal of this run since then owes its own pass, in that file.
    if (removals == mRemovals) files::Delete(file);
    platform::CancelTimer(bound);
    go_on();
  };
  const auto clear = [done] {
    if (!TheStore().Clear(kDiskCache, done)) done();
  };
  std::optional<std::vector<std::string>> sites = OwedSites(files::ReadFile(file, kOwedMaxBytes));
  if (!sites) {
    clear();
    return;
  }
  // The names only choose among the sites the engine lists.
  const bool fetching = TheStore().Fetch([sites = std::move(*sites), done, clear](auto records) {
    if (!records) {
      clear();
      return;
    }
    std::vector<platform::WebDataRecord> gone;
    for (platform::WebDataRecord& record : *records)
      if (std::find(sites.begin(), sites.end(), record.name) != sites.end()) gone.push_back(std::move(record));
    if (gone.empty() || !TheStore().Remove(gone, kDiskCache, done)) done();
  });
  if (!fetching) clear();
}

// Probes, icon fetches and downloads share the HTTP client's cookie jar.
void ClearProbeCookies() { platform::http_session::ClearAllCookies(); }

std::string KindName(platform::WebDataType type) {
  using T = platform::WebDataType;
  switch (type) {
    case T::Cookies:
      return Loc::T("Cookies");
    case T::LocalStorage:
      return Loc::T("Stockage local");
    case T::SessionStorage:
      return Loc::T("Stockage de session");
    case T::IndexedDB:
      return Loc::T("Bases de données");
    case T::MemoryCache:
    case T::DiskCache:
    case T::OfflineAppCache:
    case T::DomCache:
      return Loc::T("Cache");
    case T::ServiceWorkers:
      return Loc::T("Service workers");
    case T::DeviceIdSalt:
    case T::Hsts:
    case T::TrackingPrevention:
      break;
  }
  return "";
}

std::string KindsText(unsigned types) {
  std::string text;
  for (platform::WebDataType type : platform::kWebDataTypes) {
    if ((types & static_cast<unsigned>(type)) == 0) continue;
    const std::string label = KindName(type);
    if (label.empty() || text.find(label) != std::string::npos) continue;
    if (!text.empty()) text += ", ";
    text += label;
  }
  return text;
}

std::string ListJS(const std::vector<platform::WebDataRecord>& records) {
  std::string list = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) list += ",";
    list += "{i:" + std::to_string(i) + ",n:" + Js::BreaksEscapedInPage(records[i].name) + ",k:" +
            Js::BreaksEscapedInPage(KindsText(records[i].types)) + "}";
  }
  return list + "]";
}

namespace testing {
void UseStore(Store* store) { mStore = store; }
void Reset() {
  mRecords.clear();
  mListener = nullptr;
  platform::CancelTimer(std::exchange(mLate, 0));
  mLateAll = false;
  mLateSites.clear();
  mRemovals = 0;
  mLatePasses = 0;
  mSeenGone = false;
  mOwedFolder.clear();
}
bool LatePending() { return mLate != 0; }
}  // namespace testing

}  // namespace SiteData
