#pragma once
// What sites keep in the program's lasting web data: the list the site data
// window shows, and the removal of one site's data or of all of it. Each
// removal is followed by a new listing, so the window always shows what is
// left. Private windows keep their data apart; it is never listed here.
// The engine writes the disk cache of a load a moment after the load ends,
// and a removal does not stop writes already due: what a site loaded just
// before would come back. So the disk cache of what was removed is removed
// once more kLateCacheMs after the last removal, and listed again; then again
// at each of kLatePasses passes, each twice as late as the last, as a slow
// machine's write may land after any of them, even after a listing that lacked
// the site. A removed site listed again before any listing lacked it loses
// every kind once more; after one, only its disk cache goes (a new visit's
// cookies and storage are kept). Until the last pass, what the passes owe is
// kept in a file of the data folder: a quit or a kill meanwhile leaves it to
// the next start, which does it first.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/webview.h"

namespace SiteData {

inline constexpr int kLateCacheMs = 3000;
// 3 s, then 6, 12 and so on: the eighth pass comes more than 12 minutes after the removal.
inline constexpr int kLatePasses = 8;

// The listing and the removals, as the lasting web data gives them; tests
// put a stand-in in its place.
class Store {
 public:
  virtual ~Store() = default;
  virtual bool Reachable() = 0;
  // Each gives false, and never answers, when the data cannot be reached.
  virtual bool Fetch(platform::WebDataFetched done) = 0;
  // kinds: WebDataType flags, or platform::kEveryWebDataKind.
  virtual bool Remove(const std::vector<platform::WebDataRecord>& records, unsigned kinds,
                      std::function<void()> done) = 0;
  virtual bool Clear(unsigned kinds, std::function<void()> done) = 0;
};

// Gets each answer: the site list literal, or a message in place of a list.
using Listener = std::function<void(const std::string& list, const std::string& error)>;
// The open site data window listens; with none, answers are dropped.
void SetListener(Listener listener);

// Starts a listing; the answer goes to the listener.
void Fetch();
// Removes every kind of data of site i of the latest list, only when it
// still bears that name: a page drawn from an older list gets a fresh list
// and nothing goes. Nothing at all for an index outside the list.
void RemoveSite(int i, const std::string& name);
// Empties the program's own cookie jar, then removes all data of every site;
// nothing at all when the data cannot be reached.
void RemoveAll();
// Where the late pass's debt is kept: the profile's data folder unless told
// (a web app keeps its own web data, and its debt with it).
void KeepOwedIn(const std::filesystem::path& folder);
// At the start, before any page loads: removes the disk cache that a late
// pass of an earlier run still owed (all of it when the file says so or
// cannot be read whole), then calls then; at once when nothing is owed, and
// no later than kSettleBoundMs when the engine does not answer.
inline constexpr int kSettleBoundMs = 2000;
void SettleOwed(std::function<void()> then);

// Removes every cookie of the program's own HTTP client (link probes,
// downloads); errors are dropped.
void ClearProbeCookies();

// The label of one kind of data, translated; "" for kinds not shown.
std::string KindName(platform::WebDataType type);
// The labels of a record's kinds joined by ", ", each label once.
std::string KindsText(unsigned types);
// The site list as a script array: {i:index,n:'name',k:'kinds'} per record.
std::string ListJS(const std::vector<platform::WebDataRecord>& records);

namespace testing {
// The store used from now on; null for the lasting web data again.
void UseStore(Store* store);
// Forgets the latest list and the listener, and drops the late removal, as
// the program's end does; what it owes stays on disk.
void Reset();
// Whether a late removal of the disk cache is still to come.
bool LatePending();
}  // namespace testing

}  // namespace SiteData
