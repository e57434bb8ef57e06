#pragma once
// A web view (WebKitGTK) placed in a Window like any other View. Owners set
// the On... handlers; every handler runs through platform::Guard and may
// destroy the web view.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/certificate.h"
#include "platform/picture.h"
#include "platform/view.h"
#include "platform/web_download.h"

namespace platform {

class PaperSetup;

// One cookie as a context keeps it.
struct WebCookie {
  std::string name, value;
  std::string domain;  // a leading "." for a domain cookie, none for a host-only one
  std::string path;
  bool secure = false;
};

// Origins ("https://host:port") whose notifications are decided before any
// page asks, as the web processes of the persistent context learn them.
struct NotificationOrigins {
  std::vector<std::string> allowed, denied;
};

// The kinds of data a site can keep in a context, as flags of a record.
enum class WebDataType : unsigned {
  MemoryCache = 1u << 0,
  DiskCache = 1u << 1,
  OfflineAppCache = 1u << 2,
  SessionStorage = 1u << 3,
  LocalStorage = 1u << 4,
  IndexedDB = 1u << 6,
  Cookies = 1u << 8,
  DeviceIdSalt = 1u << 9,
  Hsts = 1u << 10,
  TrackingPrevention = 1u << 11,
  ServiceWorkers = 1u << 12,
  DomCache = 1u << 13,
};
// Every kind, in the order a record lists its own.
inline constexpr WebDataType kWebDataTypes[] = {
    WebDataType::Cookies,        WebDataType::LocalStorage,    WebDataType::SessionStorage,
    WebDataType::IndexedDB,      WebDataType::MemoryCache,     WebDataType::DiskCache,
    WebDataType::OfflineAppCache, WebDataType::DomCache,       WebDataType::ServiceWorkers,
    WebDataType::Hsts,           WebDataType::TrackingPrevention, WebDataType::DeviceIdSalt,
};

// What one site keeps in a context: its name (the registrable domain as a
// rule) and the kinds of its data.
struct WebDataRecord {
  std::string name;
  unsigned types = 0;  // WebDataType flags
  bool Has(WebDataType type) const { return (types & static_cast<unsigned>(type)) != 0; }
  // The context's own record, which RemoveData names; none for a made-up one.
  std::shared_ptr<void> handle;
};
using WebDataFetched = std::function<void(std::optional<std::vector<WebDataRecord>>)>;
// Every kind of data, those a record never names among them.
inline constexpr unsigned kEveryWebDataKind = ~0u;

// Cookies, caches and storage shared by the web views that use it.
class WebContext {
 public:
  // The one persistent context of this process; its data lives under
  // files::DataRoot()/RezuVid/webkit (read when first used), or in the folder
  // given to UseFolder.
  static WebContext Shared();
  // Where the persistent context keeps its data, its cache in "Cache" inside:
  // a web app keeps its own. Takes effect only before Shared() is first used.
  static void UseFolder(const std::filesystem::path& folder);
  // Sets up now what the engine sets up once, at the first view it makes (its
  // drawing display among it): done in a turn of the loop of its own, the
  // first window's build does not carry it. Nothing after the first call.
  static void PrepareEngine();
  // Whether PrepareEngine has run in this process.
  static bool EnginePrepared();
  // A fresh context that keeps nothing on disk, for one private window.
  static WebContext NewEphemeral();

  bool IsEphemeral() const;
  // Starts emptying the memory and disk caches of web content; true when started.
  bool ClearCaches();
  // Empties the persistent context's caches of web content: through the
  // context when this run made it, else its disk cache, which nothing reads then.
  static void ClearSharedCaches();
  // Starts reading every cookie of the context; done gets them, or nothing
  // when they could not be read.
  void ReadCookies(std::function<void(std::optional<std::vector<WebCookie>>)> done);
  // Whether the context keeps website data that the calls below reach.
  bool KeepsData() const;
  // Starts listing the data of every site, of every kind; done gets the
  // records in the context's order, or nothing when they could not be read.
  // False, and done never called, when the context keeps no such data.
  bool FetchData(WebDataFetched done);
  // Starts removing those kinds (WebDataType flags) of data of these records
  // (as FetchData gave them); done runs once the context has answered,
  // whatever it did.
  bool RemoveData(const std::vector<WebDataRecord>& records, std::function<void()> done,
                  unsigned kinds = kEveryWebDataKind);
  // Starts removing those kinds of data of every site, whatever its age.
  bool ClearData(std::function<void()> done, unsigned kinds = kEveryWebDataKind);
  // Sends every http and https request of this context to one proxy
  // ("http://127.0.0.1:PORT"), but those of the direct hosts; tests point
  // made-up hosts at their server so.
  void UseProxy(const std::string& proxy_url, const std::vector<std::string>& direct_hosts = {});
  // Trusts this certificate (PEM) for https pages of host, as a test's own
  // server presents it; false when the PEM is no certificate.
  bool TrustCertificate(const std::string& pem, const std::string& host);
  // Where each new web process of the persistent context learns which
  // origins may show notifications (so that a page reads its permission
  // right without asking); private contexts learn none.
  static void SetNotificationOrigins(std::function<NotificationOrigins()> provider);
  // The origins the provider gives have changed. A started process keeps what
  // it learnt: the spare one (see WebView::KeepSpareProcess) is made anew.
  static void NotificationOriginsChanged();
  bool operator==(const WebContext& other) const { return impl_ == other.impl_; }

 private:
  struct Impl;
  explicit WebContext(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
  friend class WebView;
};

class WebView;
namespace webview_testing {
bool KeepsLastFrame(const WebView& view);
bool HoldsCover(const WebView& view);
void PaintWithoutCompositor(WebView& view);
}  // namespace webview_testing

struct WebViewOptions {
  // The shared persistent context when empty.
  std::optional<WebContext> context;
  // A view made for a new-window request of `related` must be created with it:
  // it then shares the requester's context and web process. A page of our own
  // may also be made beside another one of ours, so that it adds no process.
  const WebView* related = nullptr;
  // Its page will be seen through where it draws nothing (see WindowStyle::MakeWebViewTransparent):
  // known when it is made, as the engine takes how it composes the page's frames then.
  bool see_through = false;
};

enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct NavigationRequest {
  std::string url;
  // Whether the main frame navigates. WebKitGTK 2.50 does not tell for
  // navigations within a page (an iframe's load looks like a link in the
  // main frame), so it is empty there; a new-window request is always true.
  std::optional<bool> main_frame;
  bool new_window = false;  // the page asks for the address in a new window
  NavigationType type = NavigationType::Other;
  bool user_gesture = false;
  int mouse_button = 0;  // 0 when not a click, 1 left, 2 middle, 3 right
  bool ctrl = false, shift = false, alt = false;
  std::string target_frame;  // the target name of a new-window request ("_blank", ...)
  // Who asked, as far as the engine tells: a server's redirect of a load
  // under way; a load the program asked with LoadURL or LoadHTML (told apart
  // by its address; while one of them waits for its decision, every
  // navigation counts as it); one asked while another document was loading
  // (begun, not yet committed) in the view.
  bool redirect = false;
  bool program = false;
  bool while_loading = false;
};

enum class PolicyDecision { Allow, Cancel };

// An answer WebKit saves as a file instead of showing it (an attachment, a
// type it cannot show, a link with a download name). The transfer of the
// page's own request waits in download for a destination; a handler that
// does not keep it stops it.
struct DownloadRequest {
  std::string url;             // the address that answered (after redirects)
  std::string request_url;     // the address the page asked for
  std::string method = "GET";  // of the page's request
  std::string suggested_name;  // the link's download name, the answer's, else the address's; may be empty
  std::string mime_type;
  bool main_frame = true;
  std::shared_ptr<WebDownload> download;
};

enum class LoadErrorKind {
  Cancelled,    // stopped, or replaced by another load
  Interrupted,  // by a policy decision (a cancelled navigation, a download)
  NameNotFound,  // no server is known by the address's name
  Refused,       // the machine answered, but nothing takes connections on the port
  Other,         // other network, file or content errors
};

struct LoadError {
  std::string url;
  std::string message;
  LoadErrorKind kind = LoadErrorKind::Other;
};

// What a page asks the user's leave for.
enum class PermissionKind { Camera, Microphone, CameraAndMicrophone, Location, Notifications, Other };

// One request of a page for capture, location or notifications. It may be
// answered at once or later, after a question to the user; the first answer
// counts. Dropped unanswered, it is refused, and the page learns it then.
class PermissionRequest {
 public:
  virtual ~PermissionRequest() = default;
  virtual PermissionKind Kind() const = 0;
  virtual void Allow() = 0;
  virtual void Deny() = 0;
  virtual bool Answered() const = 0;
};

// A notification a page shows (its title, body and tag, as the page gave them).
struct PageNotification {
  std::string title, body, tag;
  // Tells the page that its notification was clicked; nothing once the view has gone.
  std::function<void()> click;
};

// A page's file input asks for files. The first answer counts; dropped
// unanswered, it is cancelled, and the input keeps the files it had.
class FileChooserRequest {
 public:
  virtual ~FileChooserRequest() = default;
  // The input takes several files.
  virtual bool AllowsMultiple() const = 0;
  // The page's input gets these files; WebKit reads and types them itself.
  virtual void Select(const std::vector<std::string>& paths) = 0;
  virtual void Cancel() = 0;
  virtual bool Answered() const = 0;
};

struct ScriptResult {
  bool ok = false;
  std::string text;   // a string as its value; other values as JSON; empty for undefined
  std::string error;  // the exception or failure when !ok
};

class WebView : public View {
 public:
  explicit WebView(const WebViewOptions& options = {});
  ~WebView() override;

  // A web process takes long to start (about a second on a slow machine),
  // and a new tab needs one at once: while on, one hidden view of the shared
  // context keeps a started process ready, and the next view made with the
  // default options starts in it; another is made ready once the loop is idle.
  static void KeepSpareProcess(bool on);
  // On, the spare made now when there is none; up, when given, runs once its process has started
  // (never when the spare goes before).
  static void BeginSpareProcess(std::function<void()> up = nullptr);
  static bool SpareProcessReady();

  // Where every web view, of any context and made before or after, takes the
  // engine's own content rules from: a rule list in WebKit's JSON form, ""
  // for none. The source is asked before each navigation is decided; rules
  // that changed are compiled off the loop and given to every view, and the
  // navigations wait for that, so that each one loads under the rules its
  // decision saw. Rules the engine refuses are reported, and the views keep
  // the ones they had.
  static void TakeContentRulesFrom(std::function<std::string()> source);

  // A web process knows which origins may notify only as it was told when it
  // started: after this, the view's next load starts a process of its own
  // that learns them afresh. The next load is one asked for here, or the
  // page's own navigation to a new document by GET. A view that shares its
  // process with one its page opened keeps the process, which ending would
  // empty the other's page too.
  void RenewProcessBeforeNextLoad();

  // Moves and resizes the view. Until its page has drawn at the new size, the
  // part of the view that the page's last frame leaves bare shows that frame's
  // own pixels, never the window behind the view.
  void SetFrame(const Rect& frame);

  void LoadURL(const std::string& url);
  void LoadHTML(const std::string& html, const std::string& base_url);
  void Reload();
  void ReloadBypassingCache();
  void Stop();
  void GoBack();
  void GoForward();
  bool CanGoBack() const;
  bool CanGoForward() const;

  std::string URL() const;
  std::string Title() const;
  double Progress() const;  // 0 to 1
  bool IsLoading() const;
  // Whether a load of this view has ended (a failed one too).
  bool FinishedALoad() const;
  // Whether the page has covered the view on the screen once with a frame of its own (its first
  // pixels up); watched from the first ask on.
  bool PageShownOnce();

  std::string UserAgent() const;
  void SetUserAgent(const std::string& user_agent);
  double Zoom() const;  // 1 is 100 %
  void SetZoom(double level);
  bool DeveloperExtras() const;
  void SetDeveloperExtras(bool on);
  // Whether page scripts may open windows without a user gesture.
  void SetScriptsCanOpenWindows(bool on);
  // Opens the web inspector (developer extras must be on); false when there is none.
  bool ShowInspector();
  // Searches the page (its frames and a PDF shown included) for text afresh,
  // letter case ignored, round the end: every match is marked and the first
  // one in the document selected; OnFindCounted learns how many (max_matches
  // + 1 for more). A search asked for while WebKit works on the last one
  // waits for it, and only the latest text asked for meanwhile runs. While
  // typing (more keys may follow) the first match is selected before the
  // others are marked; otherwise one search selects and marks.
  void FindStart(const std::string& text, unsigned max_matches, bool typing = true);
  // Selects the next (or previous) match of the last search, round the end.
  void FindStep(bool backwards);
  // Takes the page's find marks and the selected match away.
  void FindFinish();
  // WebKit's own print panel for the page.
  void Print();
  // Whether prints of the page draw its backgrounds (WebKit's default: on).
  void SetPrintBackgrounds(bool on);
  // Prints the page as a PDF laid out for this paper into the file at path,
  // without a panel; done as below.
  void PrintToPDF(const std::string& path, const PaperSetup& paper, std::function<void(bool ok)> done);
  // Prints the page as a PDF into the file at path, without a panel.
  void PrintToPDF(const std::string& path);
  // The same; done learns whether the file was written, and never runs after
  // this web view is destroyed.
  void PrintToPDF(const std::string& path, std::function<void(bool ok)> done);
  // The MIME type of the document shown, as its response gave it; empty when none.
  std::string MainResourceMIME() const;
  bool IsEphemeral() const;
  WebContext Context() const;
  // Whether the two views were made in one web process: one related to the
  // other, or both to a third.
  bool SharesProcessWith(const WebView& other) const;
  // When on, a load that fails shows no page of WebKit's own: the view keeps
  // what it showed and no new document begins.
  void SetQuietFailures(bool on);

  // Runs a script in the page. done never runs after this web view is destroyed.
  void RunScript(const std::string& script, std::function<void(const ScriptResult&)> done);
  void RunScript(const std::string& script);
  // The same in a script world of that name: it sees the page's document but
  // none of the page's own script values, and the page sees none of its values.
  void RunScriptIn(const std::string& world, const std::string& script,
                   std::function<void(const ScriptResult&)> done);
  void RunScriptIn(const std::string& world, const std::string& script);

  // A picture of the part of the page the view shows, scaled to width (its
  // height in proportion; the view's own size for a width below 1). Works on
  // hidden views too. done gets nothing when WebKit gives no picture, and
  // never runs after this web view is destroyed.
  void Snapshot(int width, std::function<void(std::optional<Picture>)> done);
  // A page waiting undrawn in a hidden view that must show at once: a picture of it as it stands
  // now, which the view shows once shown until its page has drawn there (a first drawing takes a
  // while). Taken again it replaces the one before; dropped once the page covers the view, when the
  // view's size changes, or by DropCover. done(held) never runs after this web view is destroyed.
  void TakeCover(std::function<void(bool)> done = {});
  void DropCover();

  // A script that runs at document start, before the page's own scripts.
  void AddUserScript(const std::string& source, bool all_frames = true);
  // Takes away the scripts at document start added with exactly this source.
  void RemoveUserScript(const std::string& source);
  void RemoveAllUserScripts();
  // With the timeline on (platform/timeline.h), notes the next time the toolkit draws the view.
  void NoteNextDraw(const char* step);
  // A script of the script world of that name at document start, in the main
  // frame only: it sees the page's document, the page sees none of its values.
  void AddUserScriptIn(const std::string& world, const std::string& source);
  // Each text posted to a handler reaches the function given for its name
  // (longer ones are dropped); a name given again takes the new function.
  using ScriptMessageHandler = std::function<void(const std::string& text)>;
  // Scripts of that world may post to name
  // (window.webkit.messageHandlers[name].postMessage); the page's own scripts
  // cannot.
  void ListenIn(const std::string& world, const std::string& name, ScriptMessageHandler handler);
  // Any script of the page's own world may post to name: what arrives there
  // is as forgeable as the page itself.
  void ListenInPage(const std::string& name, ScriptMessageHandler handler);
  static constexpr std::size_t kMaxScriptMessage = 64 * 1024;

  // Navigations the page or the user asks for; Cancel makes no request at all.
  std::function<PolicyDecision(const NavigationRequest&)> OnNavigation;
  // The answer to the main frame's own document, before it is shown: true
  // refuses it (the load then fails as interrupted). The only moment WebKit
  // tells a navigation of the page from one of its frames.
  std::function<bool(const std::string& url)> OnMainFrameAnswer;
  std::function<void()> OnLoadStarted;
  std::function<void()> OnLoadCommitted;  // the new document begins
  std::function<void()> OnLoadFinished;   // also after a failure
  // Told on the loop's next turn, once WebKit is done with the load.
  std::function<void(const LoadError&)> OnLoadFailed;
  // The certificate the TLS layer refused for a load of url; the load then fails.
  std::function<void(const std::string& url, const CertificateInfo&)> OnTlsFailure;
  std::function<void(double)> OnProgress;
  std::function<void(const std::string&)> OnTitleChanged;
  std::function<void(const std::string&)> OnURLChanged;
  // The number of matches a FindStart found (0 for none, max_matches + 1 for more).
  std::function<void(int)> OnFindCounted;
  // The page opens a window: return a WebView created with options.related =
  // this (it is then shown by its new owner), or null to refuse.
  std::function<WebView*(const NavigationRequest&)> OnNewWindow;
  // The link context menu's item for a new window becomes an item with this
  // caption that hands the link's address here; without a handler WebKit's stays.
  std::function<void(const std::string& url)> OnOpenLinkInNewTab;
  std::string NewTabLinkCaption;
  // An answer to save as a file; without a handler nothing is saved.
  std::function<void(const DownloadRequest&)> OnDownload;
  // A page asks for capture, location or notifications. The handler answers
  // the request now or keeps it to answer later; without a handler every such
  // request is refused.
  std::function<void(std::shared_ptr<PermissionRequest>)> OnPermissionRequest;
  // A page's file input asks for files; without a handler WebKit shows its own chooser.
  std::function<void(std::shared_ptr<FileChooserRequest>)> OnFileChooser;
  // A page shows a notification; without a handler it is dropped.
  std::function<void(const PageNotification&)> OnShowNotification;
  // The page puts one of its elements in full screen (a video's button) or
  // takes it out; WebKit gives the window the whole screen itself meanwhile.
  std::function<void()> OnPageFullscreenChanged;
  bool PageFullscreen() const;
  // Takes the view out of its window, as a closed tab's. A page that went full screen ends it in
  // steps with the engine, which waits for the view's next drawn frame: its view stays in the
  // window, silent and drawing on one pixel, until it is destroyed and its page is out of it.
  void LeaveWindow();

  // Capture devices of WebKit's own making, for tests on machines without any.
  static void UseMockCaptureDevices(bool on);

 private:
  // Ends the web process before a load when RenewProcessBeforeNextLoad asked for it.
  void RenewProcessIfDue();
  // Notes an address the program asks the view to load, until its navigation is decided.
  void Asked(const std::string& url);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct WebViewEvents;
  friend bool webview_testing::KeepsLastFrame(const WebView& view);
  friend bool webview_testing::HoldsCover(const WebView& view);
  friend void webview_testing::PaintWithoutCompositor(WebView& view);
};

namespace webview_testing {
// The last link context menu WebKit made: whether it still offers a new
// window, and the captions of our items in it.
struct LinkMenu {
  bool new_window_item = false;
  std::vector<std::string> our_captions;
};
LinkMenu LastLinkMenu();
// Chooses our new-tab item of the last link menu, as a click on it does; false when it had none.
bool ChooseNewTabItem();
// What the view paints now, drawn offscreen at its size (transparent where it paints nothing),
// before the screen has been drawn again.
Picture DrawnNow(const WebView& view);
// The same, drawn as the screen draws a part of the view uncovered: only within clip.
Picture DrawnWithin(const WebView& view, const Rect& clip);
// Whether the view still paints its page's frame of an older size over a picture of it (the
// page has not drawn at the view's size yet).
bool KeepsLastFrame(const WebView& view);
// Whether the view holds a picture of its page to show until the page has drawn (TakeCover).
bool HoldsCover(const WebView& view);
// Before its first load: the view's page painted without the compositor, as it is where the user
// turns compositing off (WEBKIT_DISABLE_COMPOSITING_MODE).
void PaintWithoutCompositor(WebView& view);
// Views closed since their page went full screen, kept until the engine is done leaving it.
int ViewsKeptLeavingFullscreen();
// The clock find reads, in microseconds, in place of the real one; empty: the real one again.
void UseFindClock(std::function<std::int64_t()> micros);
// Told each search asked of the engine: its text and the most matches it marks; empty: none.
void TellFindsAsked(std::function<void(const std::string& text, unsigned marks)> told);
}  // namespace webview_testing

}  // namespace platform
