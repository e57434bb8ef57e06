#include "privacy/site_data.h"

#include <utility>

#include "core/loc.h"
#include "core/script_literal.h"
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
// The late removal of the disk cache: of every site, or of these.
platform::TimerId mLate = 0;
bool mLateAll = false;
std::vector<platform::WebDataRecord> mLateSites;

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

void RemoveLateCache() {
  mLate = 0;
  const bool all = std::exchange(mLateAll, false);
  const std::vector<platform::WebDataRecord> sites = std::exchange(mLateSites, {});
  if (all)
    TheStore().Clear(kDiskCache, RemoveDone);
  else
    TheStore().Remove(sites, kDiskCache, RemoveDone);
}

// Counted from the last removal, so that one late pass covers them all.
void RemoveCacheLater() {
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
}
bool LatePending() { return mLate != 0; }
}  // namespace testing

}  // namespace SiteData
