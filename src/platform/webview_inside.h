#pragma once
// The inside of a WebView, for the platform files that make one: its state, the
// handlers of its engine's signals (webview_events.cpp) and what every view
// shares (the content rules, the find clock). Nothing outside the platform
// includes this.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gobject_ref.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "platform/webview_last_frame.h"

namespace platform {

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
  // A load of the view's has finished: its web process is up and its document in. Drawing a
  // view whose process is still starting, or busy with a first layout, waits on that process,
  // holding up the loop (and a process start that needs it).
  bool loaded_once = false;
  std::unique_ptr<WebViewLastFrame> last_frame;

  ~Impl() {
    if (find_timer) g_source_remove(find_timer);
    for (auto& [source, script] : user_scripts) webkit_user_script_unref(script);
  }
};

namespace webview_inside {

// The key under which a WebKit view holds its WebView.
inline constexpr const char* kOwnerKey = "dorv-web-view";
inline constexpr const char* kClearSelection = "try{window.getSelection().removeAllRanges();}catch(e){}";

inline std::string Text(const char* s) { return s ? s : ""; }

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

ContentRules& Rules();
// Whether a navigation must wait for rules being compiled: the source's
// rules changed (an empty list goes at once), or others are on their way.
bool RulesDue();

// The clock of the searches, and who is told of each (tests).
std::function<std::int64_t()>& FindClock();
std::function<void(const std::string&, unsigned)>& FindsAsked();
std::int64_t FindClockMicros();

// Every download WebKit starts goes to its view's owner once its answer is known.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer);

}  // namespace webview_inside

// Signal handlers. Each copies the owner's handler before calling it, since
// the handler may destroy the web view (and with it the std::function).
struct WebViewEvents {
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data);
  static void Decide(WebView* w, WebKitPolicyDecision* decision, const NavigationRequest& request);

  // The rules compiling are in every view: the navigations held meanwhile are decided.
  static void ReleaseHeld();

  // What the view knows of who asked for a navigation beyond what the engine's action says.
  static void TellAsker(WebView::Impl& impl, NavigationRequest& request);
  static gboolean RefuseMainFrameAnswer(WebView* w, WebKitPolicyDecision* decision);

  // A page's own GET of a new document, while a new process is due: the
  // answer is dropped and the address asked for again from a new process.
  static gboolean LoadInNewProcess(WebView* w, WebKitPolicyDecision* decision);

  // The answers WebKit would save (an attachment, a type it cannot show)
  // become WebKit's own downloads of the page's request; the owner decides
  // where each goes once its answer is known (see OnDownloadStarted).
  static gboolean DecideResponse(WebView* w, WebKitPolicyDecision* decision);

  // Whether our policy sent this answer to a download (once per answer).
  static bool SentByPolicy(WebView* w, const std::string& url);
  static void HandOver(WebView* w, const DownloadRequest& request);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data);

  struct FailureCall {
    std::weak_ptr<char> alive;
    WebView* view;
    LoadError error;
  };

  // Told once WebKit is done with the failed load: a load started from
  // within its signal would be cancelled by what WebKit does next.
  static void TellLoadFailed(WebView* w, LoadError e);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data);
  static gboolean OnTlsFailure(WebKitWebView*, gchar* uri, GTlsCertificate* certificate,
                               GTlsCertificateFlags errors, gpointer data);
  static void OnProgress(GObject*, GParamSpec*, gpointer data);
  static void OnTitle(GObject*, GParamSpec*, gpointer data);
  static void OnFoundText(WebKitFindController*, guint count, gpointer data);
  static void OnFoundNoText(WebKitFindController*, gpointer data);
  static void FindAnswered(WebView* w, guint count);
  static void MarkSoon(WebView* w, unsigned marks);
  static unsigned FirstMarks(const WebView::Impl::FindAsk& ask);
  static std::size_t SearchesDue(const WebView::Impl& impl);
  static void SendFind(WebView* w, WebView::Impl::FindAsk ask, unsigned marks);
  // The engine is free and a text waits: it runs at once, the latest typed,
  // however soon another key may come.
  static void RunWaitingFind(WebView* w);
  static gboolean OnFindTimer(gpointer data);
  static void OnURL(GObject*, GParamSpec*, gpointer data);

  // Capture, location and notifications are answered here; other requests get WebKit's own answer.
  static void OnScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                              gpointer data);
  static gboolean OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data);
  static gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data);

  // Told once WebKit is done: a view resized from within its signal would be
  // resized under the engine's feet while it changes over.
  static gboolean OnPageFullscreen(WebKitWebView*, gpointer data, bool on);
  static gboolean OnEnterFullscreen(WebKitWebView* v, gpointer data);
  static gboolean OnLeaveFullscreen(WebKitWebView* v, gpointer data);
  static gboolean OnShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer data);

  struct LastMenu {
    webview_testing::LinkMenu seen;
    GRef<GAction> new_tab;
  };
  static LastMenu& Last();

  struct LinkCall {
    std::weak_ptr<char> alive;
    WebView* view;
    std::string url;
  };
  static void OnOpenLinkInNewTab(GSimpleAction*, GVariant*, gpointer data);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                gpointer data);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data);
};

}  // namespace platform
