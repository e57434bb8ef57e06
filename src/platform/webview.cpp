#include "platform/webview.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <deque>
#include <map>
#include <string_view>
#include <utility>

#include "platform/certificate_native.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/gobject_ref.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"
#include "platform/print_native.h"
#include "platform/timeline.h"
#include "platform/web_context_native.h"
#include "platform/web_download_native.h"
#include "platform/webview_last_frame.h"

namespace platform {

namespace {

constexpr const char* kOwnerKey = "dorv-web-view";
constexpr int kSpareAfterMs = 1000;  // after the last take
constexpr guint kOutOfSightFrameMs = 50;
constexpr std::size_t kAnswersToSaveKept = 32;

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer);

std::function<NotificationOrigins()>& NotificationOriginsProvider() {
  static std::function<NotificationOrigins()> provider;
  return provider;
}

bool& MockCapture() {
  static bool on = false;
  return on;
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
  g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
  if (persistent)
    g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(OnInitializeNotifications),
                     nullptr);
}

// WebKit's request, answered once; dropped unanswered it is refused.
class NativePermissionRequest : public PermissionRequest {
 public:
  NativePermissionRequest(WebKitPermissionRequest* request, PermissionKind kind)
      : request_(GRef<WebKitPermissionRequest>::Retain(request)), kind_(kind) {}
  ~NativePermissionRequest() override { Deny(); }
  PermissionKind Kind() const override { return kind_; }
  void Allow() override {
    if (!std::exchange(answered_, true)) webkit_permission_request_allow(request_.get());
  }
  void Deny() override {
    if (!std::exchange(answered_, true)) webkit_permission_request_deny(request_.get());
  }
  bool Answered() const override { return answered_; }

 private:
  GRef<WebKitPermissionRequest> request_;
  PermissionKind kind_;
  bool answered_ = false;
};

class NativeFileChooserRequest : public FileChooserRequest {
 public:
  explicit NativeFileChooserRequest(WebKitFileChooserRequest* request)
      : request_(GRef<WebKitFileChooserRequest>::Retain(request)) {}
  ~NativeFileChooserRequest() override { Cancel(); }
  bool AllowsMultiple() const override { return webkit_file_chooser_request_get_select_multiple(request_.get()); }
  void Select(const std::vector<std::string>& paths) override {
    if (answered_) return;
    answered_ = true;
    std::vector<const char*> list;
    for (const std::string& path : paths) list.push_back(path.c_str());
    list.push_back(nullptr);
    webkit_file_chooser_request_select_files(request_.get(), list.data());
  }
  void Cancel() override {
    if (!std::exchange(answered_, true)) webkit_file_chooser_request_cancel(request_.get());
  }
  bool Answered() const override { return answered_; }

 private:
  GRef<WebKitFileChooserRequest> request_;
  bool answered_ = false;
};

std::string Text(const char* s) { return s ? s : ""; }

NavigationType TypeOf(WebKitNavigationType t) {
  switch (t) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
    default: return NavigationType::Other;
  }
}

NavigationRequest RequestOf(WebKitNavigationAction* action, bool new_window) {
  NavigationRequest r;
  r.new_window = new_window;
  if (WebKitURIRequest* request = webkit_navigation_action_get_request(action))
    r.url = Text(webkit_uri_request_get_uri(request));
  r.type = TypeOf(webkit_navigation_action_get_navigation_type(action));
  r.user_gesture = webkit_navigation_action_is_user_gesture(action);
  r.mouse_button = static_cast<int>(webkit_navigation_action_get_mouse_button(action));
  guint mods = webkit_navigation_action_get_modifiers(action);
  r.ctrl = mods & GDK_CONTROL_MASK;
  r.shift = mods & GDK_SHIFT_MASK;
  r.alt = mods & GDK_MOD1_MASK;
  r.target_frame = Text(webkit_navigation_action_get_frame_name(action));
  r.redirect = webkit_navigation_action_is_redirect(action);
  if (new_window) r.main_frame = true;
  return r;
}

std::string ValueText(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return "";
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    std::string out = Text(s);
    g_free(s);
    return out;
  }
  char* json = jsc_value_to_json(value, 0);
  std::string out = Text(json);
  g_free(json);
  return out;
}

struct ScriptCall {
  std::weak_ptr<char> alive;
  std::function<void(const ScriptResult&)> done;
};

void OnScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  ScriptResult r;
  if (value) {
    r.ok = true;
    r.text = ValueText(value);
    g_object_unref(value);
  } else {
    r.error = error ? Text(error->message) : "the script gave no result";
  }
  g_clear_error(&error);
  if (call->alive.expired() || !call->done) return;  // the web view was destroyed meanwhile
  Guard("WebView::RunScript result", [&] { call->done(r); });
}

struct SnapshotCall {
  std::weak_ptr<char> alive;
  int width = 0;
  std::function<void(std::optional<Picture>)> done;
};

// A finished snapshot's picture in memory; null when the engine gave none or
// another kind of surface (which is let go).
cairo_surface_t* FinishedSnapshot(GObject* source, GAsyncResult* result) {
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  g_clear_error(&error);
  if (surface && (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
                  cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

std::optional<Picture> PictureOfSnapshot(cairo_surface_t* surface, int width) {
  if (!surface) return std::nullopt;
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  if (w < 1 || h < 1) return std::nullopt;
  Picture whole = PictureAccess::FromSurface(surface);
  if (width < 1 || width == w) return whole;
  const int height = std::max(1, static_cast<int>(static_cast<double>(h) * width / w + 0.5));
  Picture scaled = whole.Scaled(width, height);
  if (scaled.IsEmpty()) return std::nullopt;
  return scaled;
}

void OnSnapshotDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SnapshotCall> call(static_cast<SnapshotCall*>(data));
  cairo_surface_t* surface = FinishedSnapshot(source, result);
  std::optional<Picture> picture = PictureOfSnapshot(surface, call->width);
  if (surface) cairo_surface_destroy(surface);
  if (call->alive.expired() || !call->done) return;  // the web view was destroyed meanwhile
  Guard("WebView::Snapshot result", [&] { call->done(std::move(picture)); });
}

struct PrintCall {
  std::weak_ptr<char> alive;
  std::function<void(bool)> done;
  bool failed = false;
};

void OnPrintFailed(WebKitPrintOperation*, GError*, gpointer data) { static_cast<PrintCall*>(data)->failed = true; }

// "finished" follows "failed" too.
void OnPrintFinished(WebKitPrintOperation*, gpointer data) {
  auto* call = static_cast<PrintCall*>(data);
  if (call->alive.expired() || !call->done) return;
  auto done = std::move(call->done);
  call->done = nullptr;
  Guard("WebView::PrintToPDF result", [&] { done(!call->failed); });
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

struct WebView::Impl {
  WebView* owner = nullptr;
  WebKitWebView* view = nullptr;  // the reference is held by View
  std::optional<WebContext> context;
  GRef<WebKitUserContentManager> content;
  GRef<GCancellable> cancellable;
  SignalSet signals;
  std::shared_ptr<char> alive = std::make_shared<char>();
  // Held by each view of one web process: the views made for their pages' new windows.
  std::shared_ptr<char> process_share = std::make_shared<char>();
  bool renew_process = false;
  bool page_fullscreen = false;  // between the engine's enter-fullscreen and leave-fullscreen
  bool fullscreen_once = false;  // the page went full screen at least once
  std::string history_move;  // the address of the last move back or forward in the history, until answered
  bool quiet_failures = false;
  std::string started_uri;  // of the load under way
  bool provisional = false;  // a load has begun and not yet committed nor failed
  // The addresses of LoadURL and LoadHTML whose navigations are not decided yet, oldest first.
  std::deque<std::string> asked;
  // Answers our policy sent to a download, by address: a download WebKit
  // started otherwise came from a link's download name.
  std::deque<std::string> answers_to_save;
  // The handlers of posted script messages, by name.
  std::map<std::string, WebView::ScriptMessageHandler, std::less<>> script_handlers;
  // Find: one search at a time is WebKit's. A text asked for meanwhile waits
  // for its answer and replaces any text waiting before it, so that fast
  // typing costs one search per answer, not one per key.
  struct FindAsk {
    std::string text;
    unsigned max = 0;        // the most matches counted
    std::int64_t typed = 0;  // when asked for, on the loop's clock
    bool typing = true;      // more keys may follow
  };
  // The answers to come, in the order asked: true for a search's, false for a
  // step's (WebKit answers a step too, with a count of its own).
  std::deque<bool> find_due;
  std::int64_t find_started = 0;  // the last search or step sent
  FindAsk find_sent;        // the last search sent
  unsigned find_marks = 0;  // the most matches it marks and counts
  std::optional<FindAsk> find_waiting;
  guint find_timer = 0;  // the whole count's turn
  OneShotTimer find_marks_due;  // the marks' turn, while keys may still come
  // The scripts at document start by their source, for RemoveUserScript.
  std::multimap<std::string, WebKitUserScript*> user_scripts;
  // Out of sight, where the screen never draws the view: a frame of its page's waits for a draw
  // of ours to be handed over, taken once it comes, not on a clock that would wake the program
  // for nothing while the page rests.
  bool take_frames = false;
  guint frame_taker = 0;  // a frame's take, pending
  unsigned frames_taken = 0;
  // A load of the view's has finished: its web process is up and its document in. Drawing a
  // view whose process is still starting, or busy with a first layout, waits on that process,
  // holding up the loop (and a process start that needs it).
  bool loaded_once = false;
  std::unique_ptr<WebViewLastFrame> last_frame;

  ~Impl() {
    if (frame_taker) g_source_remove(frame_taker);
    if (find_timer) g_source_remove(find_timer);
    for (auto& [source, script] : user_scripts) webkit_user_script_unref(script);
  }
};

namespace {
constexpr const char* kClearSelection = "try{window.getSelection().removeAllRanges();}catch(e){}";
// A search unanswered for this long (its web process went meanwhile) no longer
// holds the next one back; a loaded machine answers well within it.
constexpr std::int64_t kFindStaleMicros = 15'000'000;
// Marking costs WebKit far more than in proportion to the matches (a letter
// on a long page: half a second for 2,500; a rare word: a walk through the
// whole page). A text is first searched for the match it selects alone, which
// scrolls into sight at once: asked for no marks, WebKit stops at that match,
// where one mark walks on to the next, however far down the page. The marks
// of its first hundred matches follow when no other text waits by then
// (typing on, the next text goes first), and the whole count once the text
// has stayed as it is this long. The marks of a text typed a moment ago wait
// that moment out: keys coming faster than this would each pay for marks the
// next text takes away.
constexpr int kFindMarksHoldMs = 15;
constexpr unsigned kFindSelectedMarks = 0;
constexpr unsigned kFindFirstMarks = 100;
constexpr guint kFindWholeCountMs = 300;

// The content rules every view follows (see WebView::TakeContentRulesFrom).
constexpr const char* kRulesName = "regles";

struct HeldNavigation {
  std::weak_ptr<char> alive;
  WebView* view;
  WebKitPolicyDecision* decision;  // a reference of ours
  NavigationRequest request;
};

struct ContentRules {
  std::function<std::string()> source;
  std::string json;  // the rules the views follow, or will once compiled
  bool compiling = false;
  WebKitUserContentFilter* filter = nullptr;  // json compiled; null: none
  std::vector<WebKitUserContentManager*> managers;  // of every view alive
  std::vector<HeldNavigation> held;  // until the rules compiling are in
  GRef<WebKitUserContentFilterStore> store;
};

ContentRules& Rules() {
  static ContentRules* rules = new ContentRules;  // views may go during exit
  return *rules;
}

void UseFilter(WebKitUserContentFilter* filter) {
  ContentRules& r = Rules();
  if (r.filter) webkit_user_content_filter_unref(r.filter);
  r.filter = filter;
  for (WebKitUserContentManager* manager : r.managers) {
    if (filter)
      webkit_user_content_manager_add_filter(manager, filter);  // replaces the one of that name
    else
      webkit_user_content_manager_remove_filter_by_id(manager, kRulesName);
  }
}

void CompileRules();

// Whether a navigation must wait for rules being compiled: the source's
// rules changed (an empty list goes at once), or others are on their way.
bool RulesDue() {
  ContentRules& r = Rules();
  if (r.compiling) return true;
  if (!r.source) return false;
  std::string wanted = GuardValue("WebView content rules", r.json, r.source);
  if (wanted == r.json) return false;
  r.json = std::move(wanted);
  if (r.json.empty()) {
    UseFilter(nullptr);
    return false;
  }
  CompileRules();
  return true;
}
}  // namespace

// Real time, also under a test's virtual clock: an answer WebKit never gives
// must not hold every later search back.
static std::function<std::int64_t()>& FindClock() {
  static std::function<std::int64_t()> clock;
  return clock;
}
static std::function<void(const std::string&, unsigned)>& FindsAsked() {
  static std::function<void(const std::string&, unsigned)> told;
  return told;
}
static std::int64_t FindClockMicros() {
  if (FindClock()) return FindClock()();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Signal handlers. Each copies the owner's handler before calling it, since
// the handler may destroy the web view (and with it the std::function).
struct WebViewEvents {
  // Drawing the view anywhere hands its page's last frame over, as a draw on the screen would.
  // This paces the page's drawing, as the toolkit's frame clock does, not the program's logic:
  // it runs on the real clock whatever the timers do.
  static void TakeFrameSoon(WebView::Impl& impl) {
    if (!impl.take_frames || impl.frame_taker) return;
    impl.frame_taker = g_timeout_add(kOutOfSightFrameMs, &WebViewEvents::TakeFrame, &impl);
  }

  static gboolean TakeFrame(gpointer data) {
    auto* impl = static_cast<WebView::Impl*>(data);
    impl->frame_taker = 0;
    Guard("out-of-sight frame", [impl] {
      // Drawing a view whose process is still starting waits on it; its load's end takes the frame.
      GtkWidget* widget = GTK_WIDGET(impl->view);
      if (!impl->loaded_once || !gtk_widget_get_mapped(widget)) return;
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
      cairo_t* cr = cairo_create(surface);
      gtk_widget_draw(widget, cr);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      ++impl->frames_taken;
    });
    return G_SOURCE_REMOVE;
  }

  // The page has a new frame for the view (WebKit asks for the view's drawing), or the view,
  // mapped again, may show one that came meanwhile.
  static void OnFrameDue(GtkWidget* widget) {
    if (auto* w = static_cast<WebView*>(g_object_get_data(G_OBJECT(widget), kOwnerKey))) TakeFrameSoon(*w->impl_);
  }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
      return RefuseMainFrameAnswer(w, decision) || DecideResponse(w, decision) || LoadInNewProcess(w, decision);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
      WebKitURIRequest* target = action ? webkit_navigation_action_get_request(action) : nullptr;
      if (action && target &&
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD)
        w->impl_->history_move = Text(webkit_uri_request_get_uri(target));
    }
    const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    const bool wait = !new_window && RulesDue();
    if (!w->OnNavigation && !wait) return FALSE;
    NavigationRequest request = RequestOf(webkit_navigation_policy_decision_get_navigation_action(nav), new_window);
    if (!new_window) TellAsker(*w->impl_, request);
    if (wait) {
      Rules().held.push_back({w->impl_->alive, w, WEBKIT_POLICY_DECISION(g_object_ref(decision)), request});
      return TRUE;
    }
    Decide(w, decision, request);
    return TRUE;
  }

  static void Decide(WebView* w, WebKitPolicyDecision* decision, const NavigationRequest& request) {
    auto handler = w->OnNavigation;
    // A throwing handler lets the navigation go ahead, as if there were none.
    PolicyDecision d = handler ? GuardValue("WebView::OnNavigation", PolicyDecision::Allow,
                                            [&] { return handler(request); })
                               : PolicyDecision::Allow;
    if (d == PolicyDecision::Cancel)
      webkit_policy_decision_ignore(decision);
    else
      webkit_policy_decision_use(decision);
  }

  // The rules compiling are in every view: the navigations held meanwhile are decided.
  static void ReleaseHeld() {
    std::vector<HeldNavigation> held = std::exchange(Rules().held, {});
    for (HeldNavigation& h : held) {
      if (h.alive.expired())
        webkit_policy_decision_ignore(h.decision);
      else
        Decide(h.view, h.decision, h.request);
      g_object_unref(h.decision);
    }
  }

  // What the view knows of who asked for a navigation beyond what the engine's action says.
  static void TellAsker(WebView::Impl& impl, NavigationRequest& request) {
    request.while_loading = impl.provisional;
    if (request.redirect || request.user_gesture || impl.asked.empty()) return;
    // Until the program's own load is decided, no navigation passes for the page's.
    request.program = true;
    // The engine writes the address its own way ("HTTP://A.test" as "http://a.test/").
    auto mine = std::ranges::find_if(impl.asked, [&](const std::string& asked) {
      return g_ascii_strcasecmp(asked.c_str(), request.url.c_str()) == 0 ||
             g_ascii_strcasecmp((asked + "/").c_str(), request.url.c_str()) == 0;
    });
    if (mine != impl.asked.end()) impl.asked.erase(impl.asked.begin(), mine + 1);
  }

  static gboolean RefuseMainFrameAnswer(WebView* w, WebKitPolicyDecision* decision) {
    auto handler = w->OnMainFrameAnswer;
    auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!handler || !webkit_response_policy_decision_is_main_frame_main_resource(answer)) return FALSE;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(answer);
    const std::string url = Text(request ? webkit_uri_request_get_uri(request) : nullptr);
    if (!GuardValue("WebView::OnMainFrameAnswer", false, [&] { return handler(url); })) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // A page's own GET of a new document, while a new process is due: the
  // answer is dropped and the address asked for again from a new process.
  static gboolean LoadInNewProcess(WebView* w, WebKitPolicyDecision* decision) {
    auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!w->impl_->renew_process || !webkit_response_policy_decision_is_main_frame_main_resource(answer))
      return FALSE;
    if (w->impl_->process_share.use_count() > 1) {
      w->impl_->renew_process = false;  // kept, as LoadURL would keep it
      return FALSE;
    }
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(answer);
    const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
    if (!request || (method && g_ascii_strcasecmp(method, "GET") != 0)) return FALSE;
    // A move in the page's history asked for again would become a new entry
    // of it: it stays in the process, and the next load renews it.
    if (std::exchange(w->impl_->history_move, std::string()) == Text(webkit_uri_request_get_uri(request)))
      return FALSE;
    struct Again {
      std::weak_ptr<char> alive;
      WebView* view;
      std::string url;
    };
    auto* again = new Again{w->impl_->alive, w, Text(webkit_uri_request_get_uri(request))};
    webkit_policy_decision_ignore(decision);
    // Out of the engine's own call: the process is ended between two of its steps.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* again = static_cast<Again*>(data);
          if (!again->alive.expired()) again->view->LoadURL(again->url);
          return G_SOURCE_REMOVE;
        },
        again, [](gpointer data) { delete static_cast<Again*>(data); });
    return TRUE;
  }

  // The answers WebKit would save (an attachment, a type it cannot show)
  // become WebKit's own downloads of the page's request; the owner decides
  // where each goes once its answer is known (see OnDownloadStarted).
  static gboolean DecideResponse(WebView* w, WebKitPolicyDecision* decision) {
    auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(answer);
    if (!response) return FALSE;
    bool attachment = false;
    if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response)) {
      char* disposition = nullptr;
      GHashTable* params = nullptr;
      if (soup_message_headers_get_content_disposition(headers, &disposition, &params))
        attachment = disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
      g_free(disposition);
      if (params) g_hash_table_destroy(params);
    }
    if (!attachment && webkit_response_policy_decision_is_mime_type_supported(answer)) return FALSE;
    std::deque<std::string>& saved = w->impl_->answers_to_save;
    if (saved.size() >= kAnswersToSaveKept) saved.pop_front();
    saved.emplace_back(webkit_uri_response_get_uri(response) ? webkit_uri_response_get_uri(response) : "");
    webkit_policy_decision_download(decision);
    return TRUE;
  }

  // Whether our policy sent this answer to a download (once per answer).
  static bool SentByPolicy(WebView* w, const std::string& url) {
    std::deque<std::string>& saved = w->impl_->answers_to_save;
    auto it = std::find(saved.begin(), saved.end(), url);
    if (it == saved.end()) return false;
    saved.erase(it);
    return true;
  }

  static void HandOver(WebView* w, const DownloadRequest& request) {
    auto handler = w->OnDownload;
    if (handler) Guard("WebView::OnDownload", [&] { handler(request); });
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    std::function<void()> handler;
    const char* where = "";
    std::string& started = w->impl_->started_uri;
    std::string refused;
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        handler = w->OnLoadStarted, where = "WebView::OnLoadStarted";
        started = Text(webkit_web_view_get_uri(view));
        // The program's loads asked before this one have been decided by now.
        w->impl_->asked.clear();
        w->impl_->provisional = true;
        break;
      case WEBKIT_LOAD_COMMITTED:
        handler = w->OnLoadCommitted, where = "WebView::OnLoadCommitted";
        w->impl_->provisional = false;
        // A picture of the document before never stands in for this one.
        w->impl_->last_frame->Cover(nullptr);
        // What the program does from the commit to the page's first pixels lines up with these.
        if (timeline::NoteOnce("start: load committed")) w->NoteNextDraw("start: view drawn after commit");
        // An address WebKit will not load (a port kept for other services)
        // commits as an empty page, and no failure is told.
        if (Text(webkit_web_view_get_uri(view)) != "about:blank" || !g_str_has_prefix(started.c_str(), "http"))
          started.clear();
        break;
      case WEBKIT_LOAD_FINISHED:
        handler = w->OnLoadFinished, where = "WebView::OnLoadFinished";
        w->impl_->provisional = false;
        w->impl_->loaded_once = true;
        TakeFrameSoon(*w->impl_);
        timeline::NoteOnce("start: load finished");
        refused = std::move(started);
        started.clear();
        break;
      default: return;
    }
    if (handler) Guard(where, handler);
    if (event == WEBKIT_LOAD_FINISHED) timeline::NoteOnce("start: load finish handled");
    if (!refused.empty() && Text(webkit_web_view_get_uri(view)) == "about:blank")
      TellLoadFailed(w, {refused, "refused", LoadErrorKind::Other});
  }

  struct FailureCall {
    std::weak_ptr<char> alive;
    WebView* view;
    LoadError error;
  };

  // Told once WebKit is done with the failed load: a load started from
  // within its signal would be cancelled by what WebKit does next.
  static void TellLoadFailed(WebView* w, LoadError e) {
    g_idle_add(
        [](gpointer data) -> gboolean {
          std::unique_ptr<FailureCall> call(static_cast<FailureCall*>(data));
          if (call->alive.expired()) return G_SOURCE_REMOVE;
          auto handler = call->view->OnLoadFailed;
          if (handler) Guard("WebView::OnLoadFailed", [&] { handler(call->error); });
          return G_SOURCE_REMOVE;
        },
        new FailureCall{w->impl_->alive, w, std::move(e)});
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    // TRUE keeps WebKit from showing a page of its own for the failure.
    const gboolean quiet = w->impl_->quiet_failures ? TRUE : FALSE;
    w->impl_->started_uri.clear();  // told here, not again when the load finishes
    // Another load that replaced this one has begun already when the engine is still loading.
    if (!webkit_web_view_is_loading(w->impl_->view)) w->impl_->provisional = false;
    if (!w->OnLoadFailed) return quiet;
    LoadError e;
    e.url = Text(uri);
    e.message = error ? Text(error->message) : "";
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
      e.kind = LoadErrorKind::Cancelled;
    else if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                             WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
      e.kind = LoadErrorKind::Interrupted;
    else if (g_error_matches(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND))
      e.kind = LoadErrorKind::NameNotFound;
    else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED))
      e.kind = LoadErrorKind::Refused;
    TellLoadFailed(w, std::move(e));
    return quiet;
  }

  static gboolean OnTlsFailure(WebKitWebView*, gchar* uri, GTlsCertificate* certificate,
                               GTlsCertificateFlags errors, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnTlsFailure;
    if (!handler || !certificate) return FALSE;
    if (std::optional<CertificateInfo> info = CertificateFromGio(certificate, errors)) {
      const std::string url = Text(uri);
      Guard("WebView::OnTlsFailure", [&] { handler(url, *info); });
    }
    return FALSE;  // the load fails as any other
  }

  static void OnProgress(GObject*, GParamSpec*, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnProgress;
    double progress = webkit_web_view_get_estimated_load_progress(w->impl_->view);
    if (handler) Guard("WebView::OnProgress", [&] { handler(progress); });
  }

  static void OnTitle(GObject*, GParamSpec*, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnTitleChanged;
    std::string title = Text(webkit_web_view_get_title(w->impl_->view));
    if (!title.empty()) timeline::NoteOnce("start: page titled");
    if (handler) Guard("WebView::OnTitleChanged", [&] { handler(title); });
  }

  static void OnFoundText(WebKitFindController*, guint count, gpointer data) {
    FindAnswered(static_cast<WebView*>(data), count);
  }
  static void OnFoundNoText(WebKitFindController*, gpointer data) { FindAnswered(static_cast<WebView*>(data), 0); }
  static void FindAnswered(WebView* w, guint count) {
    WebView::Impl& impl = *w->impl_;
    if (impl.find_due.empty()) return;  // given up on
    const bool search = impl.find_due.front();
    impl.find_due.pop_front();
    if (!search) return;
    // Answers come in the order asked: only the last search's counts.
    if (SearchesDue(impl) > 0) return;
    if (impl.find_waiting) return RunWaitingFind(w);
    // More matches than asked for: WebKit says G_MAXUINT.
    const unsigned first = std::min(impl.find_sent.max, kFindFirstMarks);
    if (count > impl.find_marks && impl.find_marks < first) return MarkSoon(w, first);
    if (count > impl.find_marks && impl.find_marks < impl.find_sent.max) {
      impl.find_timer = g_timeout_add(kFindWholeCountMs, OnFindTimer, w);
      return;
    }
    const unsigned max = impl.find_sent.max;
    const int total = count > max ? static_cast<int>(max) + 1 : static_cast<int>(count);
    auto handler = w->OnFindCounted;
    if (handler) Guard("WebView::OnFindCounted", [&] { handler(total); });
  }
  static void MarkSoon(WebView* w, unsigned marks) {
    WebView::Impl& impl = *w->impl_;
    const std::int64_t typed_ms = (MonotonicMicros() - impl.find_sent.typed) / 1000;
    if (typed_ms >= kFindMarksHoldMs) return SendFind(w, impl.find_sent, marks);
    impl.find_marks_due.Start(static_cast<int>(kFindMarksHoldMs - typed_ms),
                              [w, marks] { SendFind(w, w->impl_->find_sent, marks); });
  }
  static unsigned FirstMarks(const WebView::Impl::FindAsk& ask) {
    return std::min(ask.max, ask.typing ? kFindSelectedMarks : kFindFirstMarks);
  }
  static std::size_t SearchesDue(const WebView::Impl& impl) { return std::ranges::count(impl.find_due, true); }
  static void SendFind(WebView* w, WebView::Impl::FindAsk ask, unsigned marks) {
    WebView::Impl& impl = *w->impl_;
    if (impl.find_timer) g_source_remove(std::exchange(impl.find_timer, 0));
    impl.find_marks_due.Cancel();
    impl.find_due.push_back(true);
    impl.find_started = FindClockMicros();
    impl.find_sent = std::move(ask);
    impl.find_marks = marks;
    if (FindsAsked()) FindsAsked()(impl.find_sent.text, marks);
    // WebKit searches on from the page's selection (an earlier match): without
    // one it selects the first match, which the counter then names. Counting
    // apart would take the marks off every match but the selected one, so the
    // count comes with the search's answer.
    w->RunScript(kClearSelection);
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    webkit_find_controller_search(webkit_web_view_get_find_controller(impl.view), impl.find_sent.text.c_str(),
                                  options, marks);
  }
  // The engine is free and a text waits: it runs at once, the latest typed,
  // however soon another key may come.
  static void RunWaitingFind(WebView* w) {
    WebView::Impl& impl = *w->impl_;
    WebView::Impl::FindAsk ask = *std::exchange(impl.find_waiting, std::nullopt);
    const unsigned marks = FirstMarks(ask);
    SendFind(w, std::move(ask), marks);
  }
  static gboolean OnFindTimer(gpointer data) {
    auto* w = static_cast<WebView*>(data);
    WebView::Impl& impl = *w->impl_;
    impl.find_timer = 0;
    SendFind(w, impl.find_sent, impl.find_sent.max);  // the same text, all of its matches
    return G_SOURCE_REMOVE;
  }

  static void OnURL(GObject*, GParamSpec*, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnURLChanged;
    std::string url = Text(webkit_web_view_get_uri(w->impl_->view));
    if (handler) Guard("WebView::OnURLChanged", [&] { handler(url); });
  }

  // Capture, location and notifications are answered here; other requests get WebKit's own answer.
  static void OnScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                              gpointer data) {
    auto* w = static_cast<WebView*>(data);
    GSignalInvocationHint* hint = g_signal_get_invocation_hint(manager);
    const char* name = hint ? g_quark_to_string(hint->detail) : nullptr;
    JSCValue* value = result ? webkit_javascript_result_get_js_value(result) : nullptr;
    if (!name || !value || !jsc_value_is_string(value)) return;
    // A message may carry a login typed in the page: its copies here are wiped.
    char* raw = jsc_value_to_string(value);
    std::string text = raw ? raw : "";
    if (raw) {
      crypto::Wipe(raw, std::strlen(raw));
      g_free(raw);
    }
    auto found = w->impl_->script_handlers.find(std::string_view(name));
    if (found != w->impl_->script_handlers.end() && text.size() <= WebView::kMaxScriptMessage) {
      auto handler = found->second;
      Guard("WebView script message", [&] { handler(text); });
    }
    crypto::Wipe(text);
  }

  static gboolean OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnPermissionRequest;
    PermissionKind kind = PermissionKind::Other;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
      auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
      const bool video = webkit_user_media_permission_is_for_video_device(media);
      const bool audio = webkit_user_media_permission_is_for_audio_device(media);
      kind = video && audio ? PermissionKind::CameraAndMicrophone
             : video        ? PermissionKind::Camera
             : audio        ? PermissionKind::Microphone
                            : PermissionKind::Other;
    } else if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
      kind = PermissionKind::Location;
    } else if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
      kind = PermissionKind::Notifications;
    }
    if (kind == PermissionKind::Other) return FALSE;  // WebKit's own answer
    auto held = std::make_shared<NativePermissionRequest>(request, kind);
    if (handler) Guard("WebView::OnPermissionRequest", [&] { handler(held); });
    return TRUE;  // answered by the handler, now or later; refused once dropped unanswered
  }

  static gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnFileChooser;
    if (!handler) return FALSE;  // WebKit's own chooser
    auto held = std::make_shared<NativeFileChooserRequest>(request);
    Guard("WebView::OnFileChooser", [&] { handler(held); });
    return TRUE;  // answered by the handler, now or later; cancelled once dropped unanswered
  }

  // Told once WebKit is done: a view resized from within its signal would be
  // resized under the engine's feet while it changes over.
  static gboolean OnPageFullscreen(WebKitWebView*, gpointer data, bool on) {
    auto* w = static_cast<WebView*>(data);
    w->impl_->page_fullscreen = on;
    w->impl_->fullscreen_once |= on;
    g_idle_add(
        [](gpointer data) -> gboolean {
          std::unique_ptr<std::pair<std::weak_ptr<char>, WebView*>> call(
              static_cast<std::pair<std::weak_ptr<char>, WebView*>*>(data));
          if (call->first.expired()) return G_SOURCE_REMOVE;
          if (auto handler = call->second->OnPageFullscreenChanged)
            Guard("WebView::OnPageFullscreenChanged", [&] { handler(); });
          return G_SOURCE_REMOVE;
        },
        new std::pair<std::weak_ptr<char>, WebView*>(w->impl_->alive, w));
    return FALSE;  // the engine fullscreens the window and leaves it so itself
  }
  static gboolean OnEnterFullscreen(WebKitWebView* v, gpointer data) { return OnPageFullscreen(v, data, true); }
  static gboolean OnLeaveFullscreen(WebKitWebView* v, gpointer data) { return OnPageFullscreen(v, data, false); }

  static gboolean OnShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnShowNotification;
    if (!handler) return TRUE;  // never WebKit's own desktop notification
    PageNotification shown;
    shown.title = Text(webkit_notification_get_title(notification));
    shown.body = Text(webkit_notification_get_body(notification));
    shown.tag = Text(webkit_notification_get_tag(notification));
    std::weak_ptr<char> alive = w->impl_->alive;
    shown.click = [alive, held = GRef<WebKitNotification>::Retain(notification)] {
      if (!alive.expired()) webkit_notification_clicked(held.get());
    };
    Guard("WebView::OnShowNotification", [&] { handler(shown); });
    return TRUE;
  }

  struct LastMenu {
    webview_testing::LinkMenu seen;
    GRef<GAction> new_tab;
  };
  static LastMenu& Last() {
    static LastMenu last;
    return last;
  }

  struct LinkCall {
    std::weak_ptr<char> alive;
    WebView* view;
    std::string url;
  };

  static void OnOpenLinkInNewTab(GSimpleAction*, GVariant*, gpointer data) {
    auto* call = static_cast<LinkCall*>(data);
    if (call->alive.expired()) return;  // the view went while its menu was open
    auto handler = call->view->OnOpenLinkInNewTab;
    if (handler) Guard("WebView::OnOpenLinkInNewTab", [&] { handler(call->url); });
  }

  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                gpointer data) {
    auto* w = static_cast<WebView*>(data);
    if (!w->OnOpenLinkInNewTab || w->NewTabLinkCaption.empty() || !hit ||
        !webkit_hit_test_result_context_is_link(hit))
      return FALSE;
    const std::string url = Text(webkit_hit_test_result_get_link_uri(hit));
    if (url.empty()) return FALSE;
    Last() = {};
    GList* items = webkit_context_menu_get_items(menu);
    for (GList* at = items; at; at = at->next) {
      auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
      if (webkit_context_menu_item_get_stock_action(item) != WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)
        continue;
      Last().seen.our_captions.push_back(w->NewTabLinkCaption);
      GSimpleAction* action = g_simple_action_new("dorv-open-link-in-new-tab", nullptr);
      g_signal_connect_data(
          action, "activate", G_CALLBACK(OnOpenLinkInNewTab), new LinkCall{w->impl_->alive, w, url},
          [](gpointer call, GClosure*) { delete static_cast<LinkCall*>(call); }, GConnectFlags(0));
      WebKitContextMenuItem* tab_item =
          webkit_context_menu_item_new_from_gaction(G_ACTION(action), w->NewTabLinkCaption.c_str(), nullptr);
      Last().new_tab = GRef<GAction>::Adopt(G_ACTION(action));
      const gint position = g_list_position(items, at);
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(menu, tab_item, position);
      break;
    }
    for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next)
      if (webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(at->data)) ==
          WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)
        Last().seen.new_window_item = true;
    return FALSE;
  }

  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* w = static_cast<WebView*>(data);
    auto handler = w->OnNewWindow;
    if (!handler) return nullptr;
    NavigationRequest request = RequestOf(action, true);
    WebView* created =
        GuardValue<WebView*>("WebView::OnNewWindow", nullptr, [&] { return handler(request); });
    return created ? NativeAccess::WidgetOf(*created) : nullptr;
  }
};

namespace {

void OnRulesCompiled(GObject* source, GAsyncResult* result, gpointer) {
  ContentRules& r = Rules();
  GError* error = nullptr;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &error);
  if (filter) {
    UseFilter(filter);
  } else {
    ReportError({.type = "RulesRefused", .message = error ? Text(error->message) : "not compiled",
                 .where = "WebView::TakeContentRulesFrom"});
  }
  g_clear_error(&error);
  r.compiling = false;
  // Rules that changed while these compiled are the ones the held navigations wait for.
  if (RulesDue()) return;
  WebViewEvents::ReleaseHeld();
}

void CompileRules() {
  ContentRules& r = Rules();
  if (!r.store) {
    const std::string folder = (files::TempFolder() / "regles-webkit").string();
    r.store = GRef<WebKitUserContentFilterStore>::Adopt(webkit_user_content_filter_store_new(folder.c_str()));
  }
  r.compiling = true;
  GBytes* bytes = g_bytes_new(r.json.data(), r.json.size());
  webkit_user_content_filter_store_save(r.store.get(), kRulesName, bytes, nullptr, OnRulesCompiled, nullptr);
  g_bytes_unref(bytes);
}

// Every download WebKit starts (an answer the policy sends to a download, a
// link with a download name) goes to its view's owner once its answer is
// known; one with no view of ours stops at once.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view || !g_object_get_data(G_OBJECT(view), kOwnerKey)) {
    webkit_download_cancel(download);
    return;
  }
  WebDownloadAccess::Watch(download, [download](std::shared_ptr<WebDownload> handle) {
    // The view may have closed while the answer came.
    WebKitWebView* now = webkit_download_get_web_view(download);
    auto* owner = now ? static_cast<WebView*>(g_object_get_data(G_OBJECT(now), kOwnerKey)) : nullptr;
    if (!owner) return;
    DownloadRequest handed;
    handed.url = handle->URL();
    handed.request_url = handle->RequestURL();
    handed.method = handle->RequestMethod();
    // An address of the web is named by its answer, else by the link's
    // download name, else the item takes the address's own name; a file the
    // page made has only its link's name.
    const bool web = g_str_has_prefix(handed.url.c_str(), "http:") || g_str_has_prefix(handed.url.c_str(), "https:");
    const bool by_policy = web && WebViewEvents::SentByPolicy(owner, handed.url);
    handed.suggested_name = web ? handle->AnswerName() : handle->SuggestedName();
    if (web && handed.suggested_name.empty() && !by_policy) handed.suggested_name = handle->SuggestedName();
    handed.mime_type = handle->MimeType();
    handed.download = std::move(handle);
    if (!handed.url.empty()) WebViewEvents::HandOver(owner, handed);
  });
}

// The hidden view whose started web process the next default view takes.
struct SpareProcess {
  bool on = false;
  GRef<WebKitWebContext> context;  // the shared context
  GRef<GtkWidget> view;
  TimerId timer = 0;
};

SpareProcess& Spare() {
  static SpareProcess spare;
  return spare;
}

void DropSpare() {
  SpareProcess& spare = Spare();
  CancelTimer(spare.timer);
  spare.timer = 0;
  if (spare.view) gtk_widget_destroy(spare.view.get());
  spare.view = GRef<GtkWidget>();
}

void MakeSpare() {
  SpareProcess& s = Spare();
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", s.context.get(), nullptr));
  s.view = GRef<GtkWidget>::Retain(view);  // holds the floating widget
  // The process starts with the first load; a file page, as the new-tab page is.
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "", "file:///");
}

// Made a while after the last take, so that starting a process never
// competes with the first paint of the view that took the last one.
void PrepareSpareLater() {
  SpareProcess& spare = Spare();
  if (!spare.on || spare.view || TimerPending(spare.timer)) return;
  spare.timer = CallLater(kSpareAfterMs, [] {
    SpareProcess& s = Spare();
    s.timer = 0;
    if (!s.on || s.view) return;
    MakeSpare();
  });
}

// The spare view to relate a new default view to, or null.
GtkWidget* SpareFor(const WebViewOptions& options) {
  SpareProcess& spare = Spare();
  if (options.related || options.context || !spare.view) return nullptr;
  return spare.view.get();
}

}  // namespace

namespace {

// Each frame recomposes only what changed on the page, not the whole view: a caret or a small fade
// then costs what it covers, which counts where the compositor runs on the processor.
void ComposeOnlyWhatChanged(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::string_view(webkit_feature_get_identifier(feature)) == "UseDamagingInformationForCompositing")
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
  }
  webkit_feature_list_unref(features);
}

}  // namespace

void WebView::TakeContentRulesFrom(std::function<std::string()> source) { Rules().source = std::move(source); }

void WebView::KeepSpareProcess(bool on) {
  SpareProcess& spare = Spare();
  spare.on = on;
  if (!spare.context) spare.context = WebContext::Shared().impl_->context;
  if (on)
    PrepareSpareLater();
  else
    DropSpare();
}

void WebView::BeginSpareProcess() {
  KeepSpareProcess(true);
  if (Spare().view) return;
  DropSpare();
  MakeSpare();
}

void WebView::UseMockCaptureDevices(bool on) { MockCapture() = on; }

void WebContext::NotificationOriginsChanged() {
  if (Spare().view) {
    DropSpare();
    if (Spare().on) PrepareSpareLater();
  }
}


bool WebView::SpareProcessReady() { return static_cast<bool>(Spare().view); }

namespace {

// WebKit's web view, told of each drawing its page asks for: a view out of sight hands its
// page's frame over only when there is one.
struct DorvWebView {
  WebKitWebView parent;
};
struct DorvWebViewClass {
  WebKitWebViewClass parent_class;
};

G_DEFINE_TYPE(DorvWebView, dorv_web_view, WEBKIT_TYPE_WEB_VIEW)

void dorv_web_view_init(DorvWebView*) {}

void dorv_web_view_class_init(DorvWebViewClass* klass) {
  auto* widget = GTK_WIDGET_CLASS(klass);
  widget->queue_draw_region = +[](GtkWidget* view, const cairo_region_t* region) {
    GTK_WIDGET_CLASS(dorv_web_view_parent_class)->queue_draw_region(view, region);
    WebViewEvents::OnFrameDue(view);
  };
  widget->map = +[](GtkWidget* view) {
    GTK_WIDGET_CLASS(dorv_web_view_parent_class)->map(view);
    WebViewEvents::OnFrameDue(view);
  };
}

}  // namespace

WebView::WebView(const WebViewOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->content = GRef<WebKitUserContentManager>::Adopt(webkit_user_content_manager_new());
  Rules().managers.push_back(impl_->content.get());
  if (Rules().filter) webkit_user_content_manager_add_filter(impl_->content.get(), Rules().filter);
  impl_->cancellable = GRef<GCancellable>::Adopt(g_cancellable_new());
  WebKitSettings* settings = webkit_settings_new();
  // Capture reaches the page; the site rules decide each request.
  webkit_settings_set_enable_media_stream(settings, TRUE);
  if (MockCapture()) webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
  // Composing only what changed, the engine leaves the rest of a see-through view's frame empty now
  // and then: the view shows the window behind it there, all but the part that changed.
  if (!options.see_through) ComposeOnlyWhatChanged(settings);
  GtkWidget* widget = nullptr;
  if (options.related) {
    impl_->context = options.related->impl_->context;
    impl_->process_share = options.related->impl_->process_share;
    widget =
        GTK_WIDGET(g_object_new(dorv_web_view_get_type(), "related-view", options.related->impl_->view,
                                "user-content-manager", impl_->content.get(), "settings", settings, nullptr));
  } else if (GtkWidget* spare = SpareFor(options)) {
    // Starts in the spare's process, which lives on with this view once the spare goes.
    impl_->context = WebContext::Shared();
    widget = GTK_WIDGET(g_object_new(dorv_web_view_get_type(), "related-view", spare, "user-content-manager",
                                     impl_->content.get(), "settings", settings, nullptr));
    DropSpare();
    PrepareSpareLater();
  } else {
    impl_->context = options.context ? *options.context : WebContext::Shared();
    widget =
        GTK_WIDGET(g_object_new(dorv_web_view_get_type(), "web-context", impl_->context->impl_->context.get(),
                                "user-content-manager", impl_->content.get(), "settings", settings, nullptr));
  }
  g_object_unref(settings);
  NativeAccess::SetWidget(*this, widget);
  impl_->view = WEBKIT_WEB_VIEW(widget);
  g_object_set_data(G_OBJECT(widget), kOwnerKey, this);
  impl_->last_frame = std::make_unique<WebViewLastFrame>(widget);

  auto& s = impl_->signals;
  s.Connect(widget, "decide-policy", G_CALLBACK(WebViewEvents::OnDecidePolicy), this);
  s.Connect(widget, "load-changed", G_CALLBACK(WebViewEvents::OnLoadChanged), this);
  s.Connect(widget, "load-failed", G_CALLBACK(WebViewEvents::OnLoadFailed), this);
  s.Connect(widget, "load-failed-with-tls-errors", G_CALLBACK(WebViewEvents::OnTlsFailure), this);
  s.Connect(widget, "notify::estimated-load-progress", G_CALLBACK(WebViewEvents::OnProgress), this);
  s.Connect(widget, "notify::title", G_CALLBACK(WebViewEvents::OnTitle), this);
  s.Connect(widget, "notify::uri", G_CALLBACK(WebViewEvents::OnURL), this);
  s.Connect(widget, "create", G_CALLBACK(WebViewEvents::OnCreate), this);
  s.Connect(widget, "context-menu", G_CALLBACK(WebViewEvents::OnContextMenu), this);
  s.Connect(widget, "permission-request", G_CALLBACK(WebViewEvents::OnPermission), this);
  s.Connect(widget, "show-notification", G_CALLBACK(WebViewEvents::OnShowNotification), this);
  s.Connect(widget, "enter-fullscreen", G_CALLBACK(WebViewEvents::OnEnterFullscreen), this);
  s.Connect(widget, "leave-fullscreen", G_CALLBACK(WebViewEvents::OnLeaveFullscreen), this);
  s.Connect(widget, "run-file-chooser", G_CALLBACK(WebViewEvents::OnFileChooser), this);
  GObject* finder = G_OBJECT(webkit_web_view_get_find_controller(impl_->view));
  s.Connect(finder, "found-text", G_CALLBACK(WebViewEvents::OnFoundText), this);
  s.Connect(finder, "failed-to-find-text", G_CALLBACK(WebViewEvents::OnFoundNoText), this);
  if (timeline::On()) {
    static bool first = true;
    if (std::exchange(first, false)) {
      timeline::Note("start: first view made");
      NoteNextDraw("start: view first drawn");
    }
  }
}

namespace {
// A page leaves its own full screen in steps between its web process and the engine here, which
// waits on the way for the view's next drawn frame: a closed view that no longer draws leaves
// that wait open, and once the page's process goes it is answered into the view destroyed
// meanwhile, which takes the program down. So a view whose page went full screen is kept in its
// window, drawing on one pixel (LeaveWindow), until its page says it is out of full screen and
// has drawn twice since. A window that goes first hides, and a hidden page draws no more: the
// view is then let out of it alive and its page's process ended, which ends the engine's wait;
// it goes once that is done. A process another view shares is not ended: that view goes at once.
struct KeptView {
  GtkWidget* widget;
  bool may_end_process;
  gulong parent_handler = 0;
  bool ending = false;
  bool destroyed = false;
};

int& KeptForFullscreen() {
  static int kept = 0;
  return kept;
}

void Destroy(KeptView& kept) {
  if (std::exchange(kept.destroyed, true)) return;
  g_signal_handler_disconnect(kept.widget, kept.parent_handler);
  gtk_widget_destroy(kept.widget);
  --KeptForFullscreen();
}

void DestroyOnceOutOfFullscreen(GtkWidget* widget, bool may_end_process) {
  auto* kept = new KeptView{widget, may_end_process};  // holds the reference taken from the view
  ++KeptForFullscreen();
  kept->parent_handler = g_signal_connect(
      widget, "parent-set", G_CALLBACK(+[](GtkWidget* w, GtkWidget*, gpointer data) {
        auto& kept = *static_cast<KeptView*>(data);
        if (gtk_widget_get_parent(w) || kept.ending) return;
        if (!kept.may_end_process || gtk_widget_in_destruction(w)) return Destroy(kept);
        kept.ending = true;
        webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(w));
      }),
      kept);
  constexpr const char* kOut =
      "return new Promise(function (done) {"
      "  function drawn() {"
      "    requestAnimationFrame(function () { requestAnimationFrame(function () { done(true); }); });"
      "  }"
      "  if (!document.fullscreenElement) return drawn();"
      "  document.addEventListener('fullscreenchange', function out() {"
      "    if (document.fullscreenElement) return;"
      "    document.removeEventListener('fullscreenchange', out);"
      "    drawn();"
      "  });"
      "  document.exitFullscreen().catch(function () {});"
      "});";
  webkit_web_view_call_async_javascript_function(
      WEBKIT_WEB_VIEW(widget), kOut, -1, nullptr, "sortie-plein-ecran", nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Answered, or the page or its process went: either way the engine is done with it, once
        // what the process's end sets off has run.
        if (JSCValue* value =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr))
          g_object_unref(value);
        g_idle_add(
            +[](gpointer data) -> gboolean {
              std::unique_ptr<KeptView> kept(static_cast<KeptView*>(data));
              Destroy(*kept);
              g_object_unref(kept->widget);
              return G_SOURCE_REMOVE;
            },
            data);
      },
      kept);
}
}  // namespace

WebView::~WebView() {
  std::erase(Rules().managers, impl_->content.get());
  g_cancellable_cancel(impl_->cancellable.get());
  impl_->signals.DisconnectAll();
  g_object_set_data(G_OBJECT(impl_->view), kOwnerKey, nullptr);
  // View's destructor takes the widget out of its window and destroys it, unless it is kept here.
  if (!impl_->fullscreen_once || !IsPlaced()) return;
  LeaveWindow();
  const bool shares_process = impl_->process_share.use_count() > 1;
  DestroyOnceOutOfFullscreen(NativeAccess::TakeWidget(*this), !shares_process);
}

void WebView::SetFrame(const Rect& frame) {
  if (impl_->loaded_once) impl_->last_frame->Keep(frame.width, frame.height);
  View::SetFrame(frame);
}

void WebView::RenewProcessBeforeNextLoad() { impl_->renew_process = true; }

void WebView::RenewProcessIfDue() {
  if (!std::exchange(impl_->renew_process, false) || impl_->process_share.use_count() > 1) return;
  // The load that follows starts a new process, from the view's own history.
  webkit_web_view_terminate_web_process(impl_->view);
}

void WebView::LoadURL(const std::string& url) {
  timeline::NoteOnce("start: first load started");
  RenewProcessIfDue();
  Asked(url);
  webkit_web_view_load_uri(impl_->view, url.c_str());
}

void WebView::Asked(const std::string& url) {
  constexpr std::size_t kMaxAsked = 8;
  if (impl_->asked.size() >= kMaxAsked) impl_->asked.pop_front();
  impl_->asked.push_back(url);
}

void WebView::LoadHTML(const std::string& html, const std::string& base_url) {
  RenewProcessIfDue();
  Asked(base_url.empty() ? "about:blank" : base_url);
  webkit_web_view_load_html(impl_->view, html.c_str(), base_url.empty() ? nullptr : base_url.c_str());
}

void WebView::Reload() {
  RenewProcessIfDue();
  webkit_web_view_reload(impl_->view);
}
void WebView::ReloadBypassingCache() {
  RenewProcessIfDue();
  webkit_web_view_reload_bypass_cache(impl_->view);
}
void WebView::Stop() { webkit_web_view_stop_loading(impl_->view); }
void WebView::GoBack() {
  RenewProcessIfDue();
  webkit_web_view_go_back(impl_->view);
}
void WebView::GoForward() {
  RenewProcessIfDue();
  webkit_web_view_go_forward(impl_->view);
}
bool WebView::CanGoBack() const { return webkit_web_view_can_go_back(impl_->view); }
bool WebView::CanGoForward() const { return webkit_web_view_can_go_forward(impl_->view); }

std::string WebView::URL() const { return Text(webkit_web_view_get_uri(impl_->view)); }
std::string WebView::Title() const { return Text(webkit_web_view_get_title(impl_->view)); }
double WebView::Progress() const { return webkit_web_view_get_estimated_load_progress(impl_->view); }
bool WebView::IsLoading() const { return webkit_web_view_is_loading(impl_->view); }

bool WebView::PageFullscreen() const { return impl_->page_fullscreen; }

void WebView::LeaveWindow() {
  if (!impl_->fullscreen_once) {
    RemoveFromWindow();
    return;
  }
  // Out of sight and silent, but still drawing (see DestroyOnceOutOfFullscreen).
  webkit_web_view_set_is_muted(impl_->view, TRUE);
  ShowAlone(false);
  SetAnchors({false, false, false, false});
  View::SetFrame({0, 0, 1, 1});
  SetVisible(true);
}

bool WebView::FinishedALoad() const { return impl_->loaded_once; }

std::string WebView::UserAgent() const {
  return Text(webkit_settings_get_user_agent(webkit_web_view_get_settings(impl_->view)));
}

void WebView::SetUserAgent(const std::string& user_agent) {
  // An empty text restores WebKit's own user agent.
  webkit_settings_set_user_agent(webkit_web_view_get_settings(impl_->view),
                                 user_agent.empty() ? nullptr : user_agent.c_str());
}

double WebView::Zoom() const { return webkit_web_view_get_zoom_level(impl_->view); }
void WebView::SetZoom(double level) { webkit_web_view_set_zoom_level(impl_->view, level); }

bool WebView::DeveloperExtras() const {
  return webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(impl_->view));
}

void WebView::SetDeveloperExtras(bool on) {
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(impl_->view), on);
}

void WebView::SetScriptsCanOpenWindows(bool on) {
  webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(impl_->view), on);
}

bool WebView::ShowInspector() {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(impl_->view);
  if (!inspector || !DeveloperExtras()) return false;
  webkit_web_inspector_show(inspector);
  return true;
}

void WebView::FindStart(const std::string& text, unsigned max_matches, bool typing) {
  if (text.empty()) return;
  const std::int64_t now = FindClockMicros();
  // Answers this late will not come (their web process went).
  if (now - impl_->find_started >= kFindStaleMicros) impl_->find_due.clear();
  Impl::FindAsk ask{text, max_matches, MonotonicMicros(), typing};
  const bool sent = text == impl_->find_sent.text && max_matches == impl_->find_sent.max &&
                    typing == impl_->find_sent.typing;
  if (WebViewEvents::SearchesDue(*impl_) > 0) {
    // The text under way again (Return before the count came, a key typed and
    // taken back): its search answers it, its marks and count follow. Searched
    // afresh instead, a text asked again faster than it answers is never counted.
    if (sent)
      impl_->find_waiting.reset();
    else
      impl_->find_waiting = std::move(ask);
    return;
  }
  // The same text again while its marks or whole count are due: they answer it.
  if ((impl_->find_timer || impl_->find_marks_due.Pending()) && !impl_->find_waiting && sent) return;
  // Free: this text runs at once, in place of any text held back.
  impl_->find_waiting.reset();
  const unsigned marks = WebViewEvents::FirstMarks(ask);
  WebViewEvents::SendFind(this, std::move(ask), marks);
}

void WebView::FindStep(bool backwards) {
  WebKitFindController* finder = webkit_web_view_get_find_controller(impl_->view);
  if (!webkit_find_controller_get_search_text(finder)) return;
  impl_->find_due.push_back(false);
  impl_->find_started = FindClockMicros();
  if (backwards)
    webkit_find_controller_search_previous(finder);
  else
    webkit_find_controller_search_next(finder);
}

void WebView::FindFinish() {
  // The searches under way still answer: a later one waits for them, and
  // none counts on.
  impl_->find_waiting.reset();
  impl_->find_sent.max = 0;
  if (impl_->find_timer) g_source_remove(std::exchange(impl_->find_timer, 0));
  impl_->find_marks_due.Cancel();
  webkit_find_controller_search_finish(webkit_web_view_get_find_controller(impl_->view));
  RunScript(kClearSelection);  // the last match stays selected otherwise
}

void WebView::Print() {
  WebKitPrintOperation* operation = webkit_print_operation_new(impl_->view);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(impl_->view));
  webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  g_object_unref(operation);
}

void WebView::SetPrintBackgrounds(bool on) {
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(impl_->view), on);
}

void WebView::PrintToPDF(const std::string& path) { PrintToPDF(path, nullptr); }

void WebView::PrintToPDF(const std::string& path, std::function<void(bool ok)> done) {
  PrintToPDF(path, PaperSetup(), std::move(done));
}

void WebView::PrintToPDF(const std::string& path, const PaperSetup& paper, std::function<void(bool ok)> done) {
  WebKitPrintOperation* operation = webkit_print_operation_new(impl_->view);
  if (done) {
    auto* call = new PrintCall{impl_->alive, std::move(done)};
    g_signal_connect(operation, "failed", G_CALLBACK(OnPrintFailed), call);
    g_signal_connect_data(operation, "finished", G_CALLBACK(OnPrintFinished), call,
                          [](gpointer data, GClosure*) { delete static_cast<PrintCall*>(data); },
                          GConnectFlags(0));
  }
  webkit_print_operation_set_page_setup(operation, PaperAccess::SetupOf(paper));
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, FilePrinterName().c_str());
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  if (gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  webkit_print_operation_set_print_settings(operation, settings);
  webkit_print_operation_print(operation);
  g_object_unref(settings);
  g_object_unref(operation);
}

std::string WebView::MainResourceMIME() const {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(impl_->view);
  if (!resource) return "";
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  return response ? Text(webkit_uri_response_get_mime_type(response)) : "";
}

bool WebView::IsEphemeral() const { return webkit_web_view_is_ephemeral(impl_->view); }

WebContext WebView::Context() const { return *impl_->context; }

bool WebView::SharesProcessWith(const WebView& other) const {
  return impl_->process_share == other.impl_->process_share;
}

void WebView::SetQuietFailures(bool on) { impl_->quiet_failures = on; }

void WebView::RunScript(const std::string& script, std::function<void(const ScriptResult&)> done) {
  auto* call = new ScriptCall{impl_->alive, std::move(done)};
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, impl_->cancellable.get(), OnScriptDone, call);
}

void WebView::RunScript(const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void WebView::RunScriptIn(const std::string& world, const std::string& script,
                          std::function<void(const ScriptResult&)> done) {
  auto* call = new ScriptCall{impl_->alive, std::move(done)};
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()),
                                      world.c_str(), nullptr, impl_->cancellable.get(), OnScriptDone, call);
}

void WebView::RunScriptIn(const std::string& world, const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()),
                                      world.c_str(), nullptr, nullptr, nullptr, nullptr);
}

void WebView::Snapshot(int width, std::function<void(std::optional<Picture>)> done) {
  auto* call = new SnapshotCall{impl_->alive, width, std::move(done)};
  webkit_web_view_get_snapshot(impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               impl_->cancellable.get(), OnSnapshotDone, call);
}

namespace {

struct CoverCall {
  std::weak_ptr<char> alive;
  WebViewLastFrame* last_frame;
  std::function<void(bool)> done;
};

void OnCoverDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<CoverCall> call(static_cast<CoverCall*>(data));
  cairo_surface_t* surface = FinishedSnapshot(source, result);
  // Shown already, the page draws itself.
  const bool held = surface && !call->alive.expired() && !gtk_widget_get_mapped(GTK_WIDGET(source));
  if (held) {
    call->last_frame->Cover(surface);
  } else if (surface) {
    cairo_surface_destroy(surface);
  }
  if (call->alive.expired() || !call->done) return;
  Guard("WebView::TakeCover result", [&] { call->done(held); });
}

}  // namespace

void WebView::TakeCover(std::function<void(bool)> done) {
  auto* call = new CoverCall{impl_->alive, impl_->last_frame.get(), std::move(done)};
  webkit_web_view_get_snapshot(impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               impl_->cancellable.get(), OnCoverDone, call);
}

void WebView::DropCover() { impl_->last_frame->Cover(nullptr); }

void WebView::AddUserScript(const std::string& source, bool all_frames) {
  WebKitUserScript* script = webkit_user_script_new(
      source.c_str(),
      all_frames ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(impl_->content.get(), script);
  impl_->user_scripts.emplace(source, script);  // keeps the reference
}

void WebView::RemoveUserScript(const std::string& source) {
  auto [from, to] = impl_->user_scripts.equal_range(source);
  for (auto it = from; it != to; ++it) {
    webkit_user_content_manager_remove_script(impl_->content.get(), it->second);
    webkit_user_script_unref(it->second);
  }
  impl_->user_scripts.erase(from, to);
}

void WebView::NoteNextDraw(const char* step) {
  if (!timeline::On()) return;
  struct Note {
    const char* step;
    gulong id = 0;
  };
  auto* note = new Note{step};
  note->id = g_signal_connect_data(
      impl_->view, "draw", G_CALLBACK(+[](GtkWidget* widget, cairo_t*, gpointer data) -> gboolean {
        auto* n = static_cast<Note*>(data);
        timeline::Note(n->step);
        g_signal_handler_disconnect(widget, n->id);  // frees n
        return FALSE;
      }),
      note, +[](gpointer data, GClosure*) { delete static_cast<Note*>(data); }, G_CONNECT_DEFAULT);
}

void WebView::TakeFramesOutOfSight(bool on) {
  if (on == impl_->take_frames) return;
  impl_->take_frames = on;
  if (on) {
    WebViewEvents::TakeFrameSoon(*impl_);  // one may be waiting already
  } else if (impl_->frame_taker) {
    g_source_remove(impl_->frame_taker);
    impl_->frame_taker = 0;
  }
}

void WebView::AddUserScriptIn(const std::string& world, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new_for_world(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      world.c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(impl_->content.get(), script);
  webkit_user_script_unref(script);
}

void WebView::ListenIn(const std::string& world, const std::string& name, ScriptMessageHandler handler) {
  const bool known = impl_->script_handlers.contains(name);
  impl_->script_handlers[name] = std::move(handler);
  if (known) return;
  const std::string signal = "script-message-received::" + name;
  impl_->signals.Connect(impl_->content.get(), signal.c_str(), G_CALLBACK(WebViewEvents::OnScriptMessage),
                         this);
  if (world.empty())
    webkit_user_content_manager_register_script_message_handler(impl_->content.get(), name.c_str());
  else
    webkit_user_content_manager_register_script_message_handler_in_world(impl_->content.get(), name.c_str(),
                                                                         world.c_str());
}

void WebView::ListenInPage(const std::string& name, ScriptMessageHandler handler) {
  ListenIn("", name, std::move(handler));
}

void WebView::RemoveAllUserScripts() {
  webkit_user_content_manager_remove_all_scripts(impl_->content.get());
  for (auto& [source, script] : impl_->user_scripts) webkit_user_script_unref(script);
  impl_->user_scripts.clear();
}

namespace webview_testing {

LinkMenu LastLinkMenu() { return WebViewEvents::Last().seen; }

bool KeepsLastFrame(const WebView& view) { return view.impl_->last_frame->Held(); }

bool HoldsCover(const WebView& view) { return view.impl_->last_frame->Covers(); }

void UseFindClock(std::function<std::int64_t()> micros) { FindClock() = std::move(micros); }
void TellFindsAsked(std::function<void(const std::string& text, unsigned marks)> told) { FindsAsked() = std::move(told); }

int ViewsKeptLeavingFullscreen() { return KeptForFullscreen(); }

FrameTaking TakingFrames(const WebView& view) {
  return {view.impl_->frame_taker != 0, view.impl_->frames_taken};
}

void PaintWithoutCompositor(WebView& view) {
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view.impl_->view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

Picture DrawnNow(const WebView& view) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  return DrawnWithin(view, {0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
}

Picture DrawnWithin(const WebView& view, const Rect& clip) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  Picture picture(gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  if (picture.IsEmpty()) return picture;
  cairo_t* cr = cairo_create(PictureAccess::SurfaceOf(picture));
  cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(PictureAccess::SurfaceOf(picture));
  return picture;
}

bool ChooseNewTabItem() {
  GAction* action = WebViewEvents::Last().new_tab.get();
  if (!action) return false;
  g_action_activate(action, nullptr);
  return true;
}

}  // namespace webview_testing

}  // namespace platform
