#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "platform/files.h"
#include "platform/guard.h"
#include "platform/timeline.h"
#include "platform/web_context_native.h"
#include "platform/webview_inside.h"

namespace platform {

namespace {

std::function<NotificationOrigins()>& NotificationOriginsProvider() {
  static std::function<NotificationOrigins()> provider;
  return provider;
}

GList* OriginList(const std::vector<std::string>& origins) {
  GList* list = nullptr;
  for (const std::string& origin : origins) {
    WebKitSecurityOrigin* o = webkit_security_origin_new_for_uri(origin.c_str());
    if (!o) continue;
    // An address WebKit cannot parse ("www." before an IP address) makes no
    // origin it accepts here: it would abort.
    const char* host = webkit_security_origin_get_host(o);
    if (host && *host)
      list = g_list_prepend(list, o);
    else
      webkit_security_origin_unref(o);
  }
  return list;
}

// The engine has every web process read its whole memory map every 30 s to see whether it nears its
// limit: some 20 ms of processor each time in each process, the most a page at rest costs besides
// its own drawing. Every two minutes still catches a page that keeps growing.
constexpr double kMemoryCheckSeconds = 120;

// A context of the data manager's, its web processes checking their memory at that pace.
GRef<WebKitWebContext> MakeContext(WebKitWebsiteDataManager* manager) {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryCheckSeconds);
  auto context = GRef<WebKitWebContext>::Adopt(WEBKIT_WEB_CONTEXT(g_object_new(
      WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, "memory-pressure-settings", memory, nullptr)));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

// A new web process learns the origins already decided, so that a page reads
// its notification permission right before it asks.
void OnInitializeNotifications(WebKitWebContext* context, gpointer) {
  auto provider = NotificationOriginsProvider();
  if (!provider) return;
  const NotificationOrigins origins =
      GuardValue<NotificationOrigins>("WebContext notification origins", {}, [&] { return provider(); });
  GList* allowed = OriginList(origins.allowed);
  GList* denied = OriginList(origins.denied);
  webkit_web_context_initialize_notification_permissions(context, allowed, denied);
  g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
  g_list_free_full(denied, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

void PrepareContext(WebKitWebContext* context, bool persistent) {
  webkit_web_context_set_spell_checking_enabled(context, FALSE);
  g_signal_connect(context, "download-started", G_CALLBACK(webview_inside::OnDownloadStarted), nullptr);
  if (persistent)
    g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(OnInitializeNotifications),
                     nullptr);
}

}  // namespace

namespace {
files::fs::path& SharedFolder() {
  static files::fs::path folder;
  return folder;
}

files::fs::path SharedRoot() {
  return SharedFolder().empty() ? files::DataRoot() / "RezuVid" / "webkit" : SharedFolder();
}

bool gSharedMade = false;
}  // namespace

void WebContext::UseFolder(const std::filesystem::path& folder) { SharedFolder() = folder; }

namespace {
bool gEnginePrepared = false;
}  // namespace

void WebContext::PrepareEngine() {
  if (std::exchange(gEnginePrepared, true)) return;
  // The first settings object brings the engine's drawing display up (its GL
  // driver loaded and read): the longest part of the first view's making.
  g_object_unref(webkit_settings_new());
}

bool WebContext::EnginePrepared() { return gEnginePrepared; }

WebContext WebContext::Shared() {
  static WebContext* shared = [] {
    gSharedMade = true;
    auto impl = std::make_shared<Impl>();
    files::fs::path root = SharedRoot();
    std::string data = root.string();
    std::string cache = (root / "Cache").string();
    GRef<WebKitWebsiteDataManager> manager =
        GRef<WebKitWebsiteDataManager>::Adopt(webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    impl->context = MakeContext(manager.get());
    // WebKit keeps cookies in memory unless told where to store them: without
    // this every sign-in ends with the program.
    std::string cookies = (root / "cookies.sqlite").string();
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(impl->context.get()),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    PrepareContext(impl->context.get(), true);
    timeline::NoteOnce("start: web context made");
    // Lives as long as the process: web views may be torn down during exit.
    return new WebContext(std::move(impl));
  }();
  return *shared;
}

WebContext WebContext::NewEphemeral() {
  auto impl = std::make_shared<Impl>();
  GRef<WebKitWebsiteDataManager> manager =
      GRef<WebKitWebsiteDataManager>::Adopt(webkit_website_data_manager_new_ephemeral());
  impl->context = MakeContext(manager.get());
  impl->ephemeral = true;
  PrepareContext(impl->context.get(), false);
  return WebContext(std::move(impl));
}

bool WebContext::IsEphemeral() const { return impl_->ephemeral; }

bool WebContext::ClearCaches() {
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(impl_->context.get());
  if (!manager) return false;
  auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE);
  webkit_website_data_manager_clear(manager, types, 0, nullptr, nullptr, nullptr);
  return true;
}

void WebContext::ClearSharedCaches() {
  if (gSharedMade) {
    Shared().ClearCaches();
    return;
  }
  // Where WebKit keeps the pages it fetched, under the context's cache folder.
  files::Delete(SharedRoot() / "Cache" / "WebKitCache");
}

namespace {

struct CookieCall {
  std::function<void(std::optional<std::vector<WebCookie>>)> done;
};

void OnCookiesRead(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<CookieCall> call(static_cast<CookieCall*>(data));
  GError* error = nullptr;
  GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
  g_clear_error(&error);
  std::optional<std::vector<WebCookie>> cookies;
  if (list) {
    cookies.emplace();
    for (GList* l = list; l; l = l->next) {
      auto* cookie = static_cast<SoupCookie*>(l->data);
      const char* name = soup_cookie_get_name(cookie);
      const char* value = soup_cookie_get_value(cookie);
      const char* domain = soup_cookie_get_domain(cookie);
      if (!name || !value || !domain) continue;
      const char* path = soup_cookie_get_path(cookie);
      cookies->push_back({name, value, domain, path && *path ? path : "/", soup_cookie_get_secure(cookie) != 0});
    }
    g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  }
  Guard("WebContext::ReadCookies result", [&] { call->done(std::move(cookies)); });
}

}  // namespace

void WebContext::ReadCookies(std::function<void(std::optional<std::vector<WebCookie>>)> done) {
  WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(impl_->context.get());
  if (!manager) {
    done(std::nullopt);
    return;
  }
  webkit_cookie_manager_get_all_cookies(manager, nullptr, OnCookiesRead, new CookieCall{std::move(done)});
}

bool WebContext::TrustCertificate(const std::string& pem, const std::string& host) {
  GError* error = nullptr;
  GTlsCertificate* certificate =
      g_tls_certificate_new_from_pem(pem.c_str(), static_cast<gssize>(pem.size()), &error);
  g_clear_error(&error);
  if (!certificate) return false;
  webkit_web_context_allow_tls_certificate_for_host(impl_->context.get(), certificate, host.c_str());
  g_object_unref(certificate);
  return true;
}

void WebContext::SetNotificationOrigins(std::function<NotificationOrigins()> provider) {
  NotificationOriginsProvider() = std::move(provider);
}

void WebContext::UseProxy(const std::string& proxy_url, const std::vector<std::string>& direct_hosts) {
  WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(impl_->context.get());
  if (!manager) return;
  std::vector<const char*> direct;
  for (const std::string& host : direct_hosts) direct.push_back(host.c_str());
  direct.push_back(nullptr);
  WebKitNetworkProxySettings* settings =
      webkit_network_proxy_settings_new(proxy_url.c_str(), direct_hosts.empty() ? nullptr : direct.data());
  webkit_website_data_manager_set_network_proxy_settings(manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
  webkit_network_proxy_settings_free(settings);
}

}  // namespace platform
