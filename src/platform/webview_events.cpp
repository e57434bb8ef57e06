#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/certificate_native.h"
#include "platform/crypto.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"
#include "platform/timeline.h"
#include "platform/web_download_native.h"
#include "platform/webview_inside.h"

namespace platform {

using namespace webview_inside;

namespace {

constexpr std::size_t kAnswersToSaveKept = 32;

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

}  // namespace

gboolean WebViewEvents::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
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

void WebViewEvents::Decide(WebView* w, WebKitPolicyDecision* decision, const NavigationRequest& request) {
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

void WebViewEvents::ReleaseHeld() {
  std::vector<HeldNavigation> held = std::exchange(Rules().held, {});
  for (HeldNavigation& h : held) {
    if (h.alive.expired())
      webkit_policy_decision_ignore(h.decision);
    else
      Decide(h.view, h.decision, h.request);
    g_object_unref(h.decision);
  }
}

void WebViewEvents::TellAsker(WebView::Impl& impl, NavigationRequest& request) {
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

gboolean WebViewEvents::RefuseMainFrameAnswer(WebView* w, WebKitPolicyDecision* decision) {
  auto handler = w->OnMainFrameAnswer;
  auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!handler || !webkit_response_policy_decision_is_main_frame_main_resource(answer)) return FALSE;
  WebKitURIRequest* request = webkit_response_policy_decision_get_request(answer);
  const std::string url = Text(request ? webkit_uri_request_get_uri(request) : nullptr);
  if (!GuardValue("WebView::OnMainFrameAnswer", false, [&] { return handler(url); })) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean WebViewEvents::LoadInNewProcess(WebView* w, WebKitPolicyDecision* decision) {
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

gboolean WebViewEvents::DecideResponse(WebView* w, WebKitPolicyDecision* decision) {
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

bool WebViewEvents::SentByPolicy(WebView* w, const std::string& url) {
  std::deque<std::string>& saved = w->impl_->answers_to_save;
  auto it = std::find(saved.begin(), saved.end(), url);
  if (it == saved.end()) return false;
  saved.erase(it);
  return true;
}

void WebViewEvents::HandOver(WebView* w, const DownloadRequest& request) {
  auto handler = w->OnDownload;
  if (handler) Guard("WebView::OnDownload", [&] { handler(request); });
}

void WebViewEvents::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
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

void WebViewEvents::TellLoadFailed(WebView* w, LoadError e) {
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

gboolean WebViewEvents::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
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

gboolean WebViewEvents::OnTlsFailure(WebKitWebView*, gchar* uri, GTlsCertificate* certificate,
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

void WebViewEvents::OnProgress(GObject*, GParamSpec*, gpointer data) {
  auto* w = static_cast<WebView*>(data);
  auto handler = w->OnProgress;
  double progress = webkit_web_view_get_estimated_load_progress(w->impl_->view);
  if (handler) Guard("WebView::OnProgress", [&] { handler(progress); });
}

void WebViewEvents::OnTitle(GObject*, GParamSpec*, gpointer data) {
  auto* w = static_cast<WebView*>(data);
  auto handler = w->OnTitleChanged;
  std::string title = Text(webkit_web_view_get_title(w->impl_->view));
  if (!title.empty()) timeline::NoteOnce("start: page titled");
  if (handler) Guard("WebView::OnTitleChanged", [&] { handler(title); });
}

void WebViewEvents::OnFoundText(WebKitFindController*, guint count, gpointer data) {
  FindAnswered(static_cast<WebView*>(data), count);
}

void WebViewEvents::OnFoundNoText(WebKitFindController*, gpointer data) { FindAnswered(static_cast<WebView*>(data), 0); }

void WebViewEvents::FindAnswered(WebView* w, guint count) {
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

void WebViewEvents::MarkSoon(WebView* w, unsigned marks) {
  WebView::Impl& impl = *w->impl_;
  const std::int64_t typed_ms = (MonotonicMicros() - impl.find_sent.typed) / 1000;
  if (typed_ms >= kFindMarksHoldMs) return SendFind(w, impl.find_sent, marks);
  impl.find_marks_due.Start(static_cast<int>(kFindMarksHoldMs - typed_ms),
                            [w, marks] { SendFind(w, w->impl_->find_sent, marks); });
}

unsigned WebViewEvents::FirstMarks(const WebView::Impl::FindAsk& ask) {
  return std::min(ask.max, ask.typing ? kFindSelectedMarks : kFindFirstMarks);
}

std::size_t WebViewEvents::SearchesDue(const WebView::Impl& impl) { return std::ranges::count(impl.find_due, true); }

void WebViewEvents::SendFind(WebView* w, WebView::Impl::FindAsk ask, unsigned marks) {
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

void WebViewEvents::RunWaitingFind(WebView* w) {
  WebView::Impl& impl = *w->impl_;
  WebView::Impl::FindAsk ask = *std::exchange(impl.find_waiting, std::nullopt);
  const unsigned marks = FirstMarks(ask);
  SendFind(w, std::move(ask), marks);
}

gboolean WebViewEvents::OnFindTimer(gpointer data) {
  auto* w = static_cast<WebView*>(data);
  WebView::Impl& impl = *w->impl_;
  impl.find_timer = 0;
  SendFind(w, impl.find_sent, impl.find_sent.max);  // the same text, all of its matches
  return G_SOURCE_REMOVE;
}

void WebViewEvents::OnURL(GObject*, GParamSpec*, gpointer data) {
  auto* w = static_cast<WebView*>(data);
  auto handler = w->OnURLChanged;
  std::string url = Text(webkit_web_view_get_uri(w->impl_->view));
  if (handler) Guard("WebView::OnURLChanged", [&] { handler(url); });
}

void WebViewEvents::OnScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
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

gboolean WebViewEvents::OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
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

gboolean WebViewEvents::OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  auto* w = static_cast<WebView*>(data);
  auto handler = w->OnFileChooser;
  if (!handler) return FALSE;  // WebKit's own chooser
  auto held = std::make_shared<NativeFileChooserRequest>(request);
  Guard("WebView::OnFileChooser", [&] { handler(held); });
  return TRUE;  // answered by the handler, now or later; cancelled once dropped unanswered
}

gboolean WebViewEvents::OnPageFullscreen(WebKitWebView*, gpointer data, bool on) {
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

gboolean WebViewEvents::OnEnterFullscreen(WebKitWebView* v, gpointer data) { return OnPageFullscreen(v, data, true); }

gboolean WebViewEvents::OnLeaveFullscreen(WebKitWebView* v, gpointer data) { return OnPageFullscreen(v, data, false); }

gboolean WebViewEvents::OnShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer data) {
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

WebViewEvents::LastMenu& WebViewEvents::Last() {
  static LastMenu last;
  return last;
}

void WebViewEvents::OnOpenLinkInNewTab(GSimpleAction*, GVariant*, gpointer data) {
  auto* call = static_cast<LinkCall*>(data);
  if (call->alive.expired()) return;  // the view went while its menu was open
  auto handler = call->view->OnOpenLinkInNewTab;
  if (handler) Guard("WebView::OnOpenLinkInNewTab", [&] { handler(call->url); });
}

gboolean WebViewEvents::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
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

GtkWidget* WebViewEvents::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto* w = static_cast<WebView*>(data);
  auto handler = w->OnNewWindow;
  if (!handler) return nullptr;
  NavigationRequest request = RequestOf(action, true);
  WebView* created =
      GuardValue<WebView*>("WebView::OnNewWindow", nullptr, [&] { return handler(request); });
  return created ? NativeAccess::WidgetOf(*created) : nullptr;
}

namespace webview_inside {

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

}  // namespace webview_inside

}  // namespace platform
