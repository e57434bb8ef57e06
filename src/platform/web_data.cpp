// The website data of a context: listing what sites keep, removing it.
#include <memory>
#include <utility>

#include "platform/guard.h"
#include "platform/web_context_native.h"
#include "platform/webview.h"

namespace platform {

namespace {

// KindsOf and OnFetched cast between the two sets of flags bit for bit, without a table. A value
// that differs stops the build here instead of removing the wrong kind of data at run time.
static_assert(static_cast<unsigned>(WebDataType::MemoryCache) == WEBKIT_WEBSITE_DATA_MEMORY_CACHE);
static_assert(static_cast<unsigned>(WebDataType::DiskCache) == WEBKIT_WEBSITE_DATA_DISK_CACHE);
static_assert(static_cast<unsigned>(WebDataType::OfflineAppCache) == WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE);
static_assert(static_cast<unsigned>(WebDataType::SessionStorage) == WEBKIT_WEBSITE_DATA_SESSION_STORAGE);
static_assert(static_cast<unsigned>(WebDataType::LocalStorage) == WEBKIT_WEBSITE_DATA_LOCAL_STORAGE);
static_assert(static_cast<unsigned>(WebDataType::IndexedDB) == WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES);
static_assert(static_cast<unsigned>(WebDataType::Cookies) == WEBKIT_WEBSITE_DATA_COOKIES);
static_assert(static_cast<unsigned>(WebDataType::DeviceIdSalt) == WEBKIT_WEBSITE_DATA_DEVICE_ID_HASH_SALT);
static_assert(static_cast<unsigned>(WebDataType::Hsts) == WEBKIT_WEBSITE_DATA_HSTS_CACHE);
static_assert(static_cast<unsigned>(WebDataType::TrackingPrevention) == WEBKIT_WEBSITE_DATA_ITP);
static_assert(static_cast<unsigned>(WebDataType::ServiceWorkers) == WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS);
static_assert(static_cast<unsigned>(WebDataType::DomCache) == WEBKIT_WEBSITE_DATA_DOM_CACHE);

constexpr auto kAllTypes = WEBKIT_WEBSITE_DATA_ALL;

// Bits outside kAllTypes are masked off before the cast: ~0u becomes exactly kAllTypes, and 0
// stays 0, which names no kind.
WebKitWebsiteDataTypes KindsOf(unsigned kinds) {
  return static_cast<WebKitWebsiteDataTypes>(kinds & static_cast<unsigned>(kAllTypes));
}

// Carries the caller's callback through WebKit's gpointer: FetchData allocates it, OnFetched takes
// it back and frees it.
struct FetchCall {
  WebDataFetched done;
};

struct DoneCall {
  std::function<void()> done;
};

// Null for a null context; the public methods turn that into false before asking WebKit for
// anything.
WebKitWebsiteDataManager* ManagerOf(WebKitWebContext* context) {
  return context ? webkit_web_context_get_website_data_manager(context) : nullptr;
}

// Takes a reference of its own, so a record's handle outlives the list OnFetched frees. Copies of
// the handle share that one reference, and the last to go drops it.
std::shared_ptr<void> Hold(WebKitWebsiteData* data) {
  return std::shared_ptr<void>(webkit_website_data_ref(data),
                               [](void* p) { webkit_website_data_unref(static_cast<WebKitWebsiteData*>(p)); });
}

void OnFetched(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<FetchCall> call(static_cast<FetchCall*>(data));
  GError* error = nullptr;
  GList* list = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  const bool failed = error != nullptr;
  g_clear_error(&error);
  // A failure reaches the caller as nullopt, a context with nothing stored as an empty vector; the
  // emplace before the loop makes that difference.
  std::optional<std::vector<WebDataRecord>> records;
  if (!failed) {
    records.emplace();
    for (GList* l = list; l; l = l->next) {
      auto* site = static_cast<WebKitWebsiteData*>(l->data);
      const char* name = webkit_website_data_get_name(site);
      records->push_back({name ? name : "", static_cast<unsigned>(webkit_website_data_get_types(site)), Hold(site)});
    }
  }
  // Frees the cells and the reference each one held; the records keep theirs through Hold. A null
  // list, as after a failure, is fine.
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  Guard("WebContext::FetchData result", [&] { call->done(std::move(records)); });
}

// The error is taken only to be freed: done runs after a failed removal as after a good one, and
// carries no sign of which it was.
void OnRemoved(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<DoneCall> call(static_cast<DoneCall*>(data));
  GError* error = nullptr;
  webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  g_clear_error(&error);
  Guard("WebContext::RemoveData result", [&] { call->done(); });
}

void OnCleared(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<DoneCall> call(static_cast<DoneCall*>(data));
  GError* error = nullptr;
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  g_clear_error(&error);
  Guard("WebContext::ClearData result", [&] { call->done(); });
}

}  // namespace

bool WebContext::KeepsData() const { return ManagerOf(impl_->context.get()) != nullptr; }

bool WebContext::FetchData(WebDataFetched done) {
  WebKitWebsiteDataManager* manager = ManagerOf(impl_->context.get());
  if (!manager) return false;
  webkit_website_data_manager_fetch(manager, kAllTypes, nullptr, OnFetched, new FetchCall{std::move(done)});
  return true;
}

// On false nothing was started and done is not called. On true done runs later, from OnRemoved.
bool WebContext::RemoveData(const std::vector<WebDataRecord>& records, std::function<void()> done,
                            unsigned kinds) {
  WebKitWebsiteDataManager* manager = ManagerOf(impl_->context.get());
  if (!manager) return false;
  GList* list = nullptr;
  // Records without a handle are passed over: of three with one lacking it, two go to WebKit. The
  // list only borrows the pointers, so its cells alone are freed afterwards.
  for (const WebDataRecord& record : records)
    if (record.handle) list = g_list_prepend(list, record.handle.get());
  if (!list) return false;
  list = g_list_reverse(list);
  // WebKit copies what it needs of the records before it returns.
  webkit_website_data_manager_remove(manager, KindsOf(kinds), list, nullptr, OnRemoved, new DoneCall{std::move(done)});
  g_list_free(list);
  return true;
}

bool WebContext::ClearData(std::function<void()> done, unsigned kinds) {
  WebKitWebsiteDataManager* manager = ManagerOf(impl_->context.get());
  if (!manager) return false;
  // The 0 is the time span: WebKit then clears data of any age.
  webkit_website_data_manager_clear(manager, KindsOf(kinds), 0, nullptr, OnCleared, new DoneCall{std::move(done)});
  return true;
}

}  // namespace platform
