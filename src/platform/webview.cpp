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
#include <vector>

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
#include "platform/webview_inside.h"
#include "platform/webview_last_frame.h"

namespace platform {

using namespace webview_inside;

namespace {

constexpr int kSpareAfterMs = 1000;  // after the last take

bool& MockCapture() {
  static bool on = false;
  return on;
}

// A search unanswered for this long (its web process went meanwhile) no longer
// holds the next one back; a loaded machine answers well within it.
constexpr std::int64_t kFindStaleMicros = 15'000'000;

// The content rules every view follows (see WebView::TakeContentRulesFrom).
constexpr const char* kRulesName = "regles";

void CompileRules();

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

}  // namespace

namespace webview_inside {

ContentRules& Rules() {
  static ContentRules* rules = new ContentRules;  // views may go during exit
  return *rules;
}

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
// Real time, also under a test's virtual clock: an answer WebKit never gives
// must not hold every later search back.
std::function<std::int64_t()>& FindClock() {
  static std::function<std::int64_t()> clock;
  return clock;
}
std::function<void(const std::string&, unsigned)>& FindsAsked() {
  static std::function<void(const std::string&, unsigned)> told;
  return told;
}
std::int64_t FindClockMicros() {
  if (FindClock()) return FindClock()();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace webview_inside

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

// The hidden view whose started web process the next default view takes.
struct SpareProcess {
  bool on = false;
  GRef<WebKitWebContext> context;  // the shared context
  GRef<GtkWidget> view;
  TimerId timer = 0;
  bool up = false;                          // its empty page loaded
  std::vector<std::function<void()>> once_up;  // BeginSpareProcess's, until then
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
  spare.up = false;
  spare.once_up.clear();
}

void MakeSpare() {
  SpareProcess& s = Spare();
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", s.context.get(), nullptr));
  s.view = GRef<GtkWidget>::Retain(view);  // holds the floating widget
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent event, gpointer) {
                     SpareProcess& spare = Spare();
                     if (event != WEBKIT_LOAD_FINISHED || GTK_WIDGET(v) != spare.view.get()) return;
                     spare.up = true;
                     for (auto& up : std::exchange(spare.once_up, {})) Guard("spare process up", up);
                   }),
                   nullptr);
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

void WebView::BeginSpareProcess(std::function<void()> up) {
  KeepSpareProcess(true);
  SpareProcess& spare = Spare();
  if (!spare.view) {
    DropSpare();
    MakeSpare();
  }
  if (spare.up) {
    if (up) Guard("spare process up", up);
  } else if (up) {
    spare.once_up.push_back(std::move(up));
  }
}

void WebView::UseMockCaptureDevices(bool on) { MockCapture() = on; }

void WebContext::NotificationOriginsChanged() {
  if (Spare().view) {
    DropSpare();
    if (Spare().on) PrepareSpareLater();
  }
}

bool WebView::SpareProcessReady() { return static_cast<bool>(Spare().view); }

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
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", options.related->impl_->view,
                                "user-content-manager", impl_->content.get(), "settings", settings, nullptr));
  } else if (GtkWidget* spare = SpareFor(options)) {
    // Starts in the spare's process, which lives on with this view once the spare goes.
    impl_->context = WebContext::Shared();
    widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", spare, "user-content-manager",
                                     impl_->content.get(), "settings", settings, nullptr));
    DropSpare();
    PrepareSpareLater();
  } else {
    impl_->context = options.context ? *options.context : WebContext::Shared();
    widget =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl_->context->impl_->context.get(),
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

bool WebView::PageShownOnce() { return impl_->last_frame->PageShownOnce(); }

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
