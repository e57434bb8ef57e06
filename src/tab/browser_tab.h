#pragma once
// One tab of a main window: a web view with the state of the page it shows,
// its load policy (every navigation is decided here before the web view makes
// it), its document and title events, and its signals to whoever follows it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "downloads/link_probe.h"
#include "pageservices/file_picker.h"
#include "pageservices/page_capture.h"
#include "pageservices/print_support.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "siteperms/site_perms.h"
#include "tab/tab_navigation.h"
#include "tab/tab_place.h"
#include "tab/tab_signals.h"
#include "tab/tab_state.h"

namespace PageNotes {
class Store;
}  // namespace PageNotes

// The user scripts laid in a tab's view, each once.
enum class TabScript { Shield, Perms, Autofill };

class BrowserTab : private LinkProbeOwner {
 public:
  // place may be null (a tab of no window); nothing is then asked of a window.
  // With view_later the web view is made on first need (a tab restored asleep).
  // notes: the highlights laid on its pages.
  BrowserTab(TabPlace* place, PageNotes::Store& notes, const platform::WebViewOptions& options,
             bool view_later = false);
  ~BrowserTab() override;
  BrowserTab(const BrowserTab&) = delete;
  BrowserTab& operator=(const BrowserTab&) = delete;

  // The tab's web view, made now if the tab has none yet.
  platform::WebView& Web();
  // False while a tab restored asleep has not needed its view: sweeps over
  // every tab pass it over rather than make thousands of views.
  bool HasView() const { return web_ != nullptr; }

  // Whether the user sees the tab's page now.
  bool ShownToUser();
  platform::Window* DialogParent();

  // Loads an address as it is, through the load policy like any navigation.
  void LoadURL(const std::string& url);
  // The tab as printing reaches it.
  PrintSupport::Tab& Printing();
  // The tab as a capture of its page reaches it.
  PageCapture::Tab& Capturing();
  // The tab as the site rules reach it: its page's answers and requests.
  SitePerms::Tab& Permissions();
  // What the tab list keeps of the tab: its page, load, pin, group and idle
  // time, changed only through the record's operations.
  TabState& State() { return state_; }
  const TabState& State() const { return state_; }
  // The tab's load: what it was asked, how it is tried, its error page.
  TabNavigation& Navigation() { return nav_; }
  const TabNavigation& Navigation() const { return nav_; }
  // The certificate the TLS layer refused when url failed; none when its
  // failure was another.
  const platform::CertificateInfo* RefusedCertificateFor(const std::string& url) const;

  // ---- what the tab keeps of its page besides its record ----
  // Documents begun in the tab's view, counted from its first.
  std::int64_t BeginCount() const { return begin_count_; }
  // The host of the page that opened this tab on a blank page.
  const std::string& OpenerHost() const { return opener_host_; }
  // The certificate the TLS layer refused for FailedCertificateURL, until a web page's document begins.
  const std::optional<platform::CertificateInfo>& FailedCertificate() const { return failed_certificate_; }
  const std::string& FailedCertificateURL() const { return failed_certificate_url_; }
  // Whether the user script is laid in the tab's view (each is, once).
  bool Installed(TabScript script) const;
  // The login the page's login script handed over last, until the window takes it.
  const platform::crypto::Secret& LoginCapture() const { return login_capture_; }
  bool HasLoginForm() const { return has_login_form_; }
  bool ReaderActive() const { return reader_active_; }
  bool IsPDF() const { return is_pdf_; }
  // Where the strip's loading ring of the tab stands, as last painted.
  double ShownProgress() const { return shown_progress_; }
  // The window the tab belongs to, as the tab asks it; null for none.
  TabPlace* Place() const { return place_; }
  // What the tab tells, for whoever follows it.
  TabSignals& Signals() { return signals_; }
  // The tab's own user-agent choice; empty for the global one.
  const std::string& UAOverride() const { return ua_override_; }
  double ZoomLevel() const { return zoom_level_; }
  // Addresses of pop-up windows refused in this tab, oldest first.
  const std::vector<std::string>& BlockedURLs() const { return blocked_urls_; }

  // ---- what its window and its parts do to it ----
  // The tab now belongs to place (null: to no window).
  void JoinWindow(TabPlace* place) { place_ = place; }
  // The desktop handed url over: its navigation is the desktop's, until decided.
  void HandedOver(const std::string& url) { handed_url_ = url; }
  // Scrolls to the highlight id once the next page is complete.
  void ScrollToNoteOnComplete(const std::string& id) { scroll_note_id_ = id; }
  // Marks script installed; false when it already was.
  bool MarkInstalled(TabScript script);
  // What the page's login script handed over, kept until taken.
  void KeepLoginCapture(platform::crypto::Secret capture) { login_capture_ = std::move(capture); }
  // Takes the login handed over: the tab keeps no copy.
  platform::crypto::Secret TakeLoginCapture();
  void LoginFormFound(bool found) { has_login_form_ = found; }
  void ReaderShown(bool open) { reader_active_ = open; }
  void ShowProgressAt(double shown) { shown_progress_ = shown; }
  // The title shown for the page until it gives its own; its followers are told.
  void Retitle(const std::string& title);
  // The tab's own user agent (empty: the global one), set on its view.
  void UseUserAgent(const std::string& kind);
  // Zooms the page shown, a PDF in its viewer's own scale.
  void ZoomTo(double level);
  // The zoom the tab shows before its first page sets its own.
  void BeginAtZoom(double level) { zoom_level_ = level; }
  // True, and counted, when the page may post one more notification now.
  bool TakeNotificationTurn(std::int64_t now_ms) { return notif_budget_.Take(now_ms); }

  // ---- the tab's commands ----
  // Stops the load under way, and its watchdog: false when none was.
  bool Stop();
  // Reloads what the page is: the error page tries the address that failed
  // again, a start or bookmarks page is written anew (signal rewrite), any
  // other page loads its address again.
  void Reload();
  // The machine woke: the error page reloads, a web page still loading starts
  // again, any other web page hears that the network is back.
  void Recover();
  bool CanGoBack() const;
  bool CanGoForward() const;
  // Nothing when the history has no step that way.
  void GoBack();
  void GoForward();
  // Runs script in the page, in world when named; done, when given, gets its result.
  void RunScript(const std::string& script, std::function<void(const platform::ScriptResult&)> done = nullptr);
  void RunScriptIn(const std::string& world, const std::string& script,
                   std::function<void(const platform::ScriptResult&)> done = nullptr);
  // Finds text in the page, at most max_matches counted (counted learns how
  // many); FindStep moves to the next or previous match; FindFinish ends it.
  void FindStart(const std::string& text, unsigned max_matches, bool typing, std::function<void(int)> counted);
  void FindStep(bool backwards);
  void FindFinish();
  // The page's zoom, clamped to 0.3 .. 3 and rounded to a tenth, remembered
  // for its site outside private windows and PDFs.
  void Zoom(double factor);
  // Takes the highlights off a web page shown and lays the stored ones again.
  void ReapplyNotes();
  // The own page the tab shows that its window writes, if any.
  static std::optional<WrittenPage> WrittenPageAt(const std::string& url);
  // The error page shows, for the address in Navigation().ErrorFor().
  bool ShowsErrorPage() const;

  // ---- operations ----
  // The user-agent string of this tab.
  std::string EffectiveUA() const;
  // Expires when the tab goes: a holder that outlives the tab (a console)
  // tells it from a later tab at the same address.
  std::weak_ptr<const void> LifeToken() const { return life_; }
  // Asks the server whether url is a download before loading it: a download
  // goes to the download manager, a page loads, no answer shows the error page.
  void StartProbe(const std::string& url, bool from_watchdog);
  // The Cookie header that may go with a request for the PDF shown.
  std::string PDFCookies();
  // Downloads the PDF shown from the web through the tab's guarded start, so
  // that its cookies go along as they would with a link; a local one never.
  void DownloadCurrentPDF();

  // ---- events of the web view ----
  void Event_Opening();
  // True cancels the navigation.
  bool Event_CancelLoad(const platform::NavigationRequest& request);
  // The answer to the tab's own document, before it shows: true refuses it,
  // as a plain address that the HTTPS-only upgrade takes is loaded in https.
  bool Event_MainFrameAnswer(const std::string& url);
  // A page command handed over by the relay of page_signals.h.
  void Event_CommandMessage(const std::string& url);
  void Event_DocumentBegin(const std::string& url);
  void Event_DocumentProgressChanged(const std::string& url, int percent);
  void Event_DocumentComplete(const std::string& url);
  void Event_TitleChanged(const std::string& title);
  // The TLS layer refused certificate for url: kept for the site card of the error page that follows.
  void Event_TlsFailure(const std::string& url, const platform::CertificateInfo& certificate);
  // The load of the main frame failed (not a stop, a replaced load or a download).
  void Event_LoadFailed(const platform::LoadError& e);
  // The engine's address changed without a new document (history calls, fragments).
  void Event_URLChanged(const std::string& url);
  // A message of the page's shield: kind "|" payload.
  void Event_ShieldMessage(const std::string& text);
  // A link the user clicked with the middle button or with Ctrl.
  static bool OpensInNewTab(const platform::NavigationRequest& r);
  // Always null: an allowed page opens as a new tab of the window.
  platform::WebView* Event_NewWindow(const std::string& url);
  // An answer the web view saves: downloaded under the tab's rules, from the page's own request.
  void Event_DownloadResponse(const platform::DownloadRequest& request);

 private:
  friend struct BrowserTabProbe;
  class PolicyEnvironment;
  class NavigationTab;
  class PrintTab;
  class FilePickTab;
  class CaptureTab;
  class PermsTab;

  // What the probes it starts answer.
  void PreflightFinished(LinkProbe* probe, const std::string& final_url, bool answered) override;
  void ProbeFinished(LinkProbe* probe, bool is_download, const std::string& suggested_name,
                     bool answered) override;

  // The load ended as a download: the page still shown keeps its title.
  void LoadTakenAsDownload();
  bool UserGesture(double seconds) const;
  // UserGesture, with the press in the page itself rather than in the window's controls.
  bool PageGesture(double seconds) const;
  // A plain navigation of a frame not known, upgraded to https as the page's
  // own move unless a frame of the page is sourced from plain.
  void UpgradeUnlessAFramesOwn(const std::string& plain, const std::string& https);
  static constexpr const char* kFrameQueryWorld = "dorv-frames";
  void LogTab(const std::string& text);
  void CountBlocked();
  // A refused pop-up or download: counted once per input of the user.
  void CountRefused();
  bool DetectPDF(const std::string& url);
  void StartGuarded(const std::string& url, bool for_download, const std::string& suggested_name,
                    bool from_watchdog);
  void LaunchChecked(const std::string& url, bool for_download, const std::string& suggested_name,
                     bool from_watchdog, const std::string& cookie_header);
  std::string CookiesFor(const std::string& url);
  void SavePageMade(const platform::DownloadRequest& request);
  // Copies a file that the page made out of the page, in slices, each a
  // script call answered on a later turn; stops when the tab moves on.
  void PullBlob();
  void PullSlice(std::uint64_t pull, std::int64_t begin, std::int64_t offset);
  void EndPull(std::uint64_t pull, bool clear_page);
  bool PullCurrent(std::uint64_t pull, std::int64_t begin) const;
  // The navigation was asked by the own page the view shows, itself.
  bool FromOwnDocument(const platform::NavigationRequest& request) const;
  // The same, from the error page.
  bool FromErrorPage(const platform::NavigationRequest& request) const;
  void RunTabCommand(int command, const platform::NavigationRequest& request);
  void HandleTitleMessage(const std::string& kind, const std::string& payload);
  bool PrivateWindow() const;
  void MakeView();

  TabState state_;
  std::string scroll_note_id_;  // highlight to scroll to once the next page is complete
  std::string allow_url_;      // one-shot pass for the next navigation to exactly this address
  std::string handed_url_;     // the address the desktop handed over, until its navigation is decided
  std::int64_t begin_count_ = 0;
  std::string opener_host_;
  std::optional<platform::CertificateInfo> failed_certificate_;
  std::string failed_certificate_url_;
  bool autofill_installed_ = false;
  platform::crypto::Secret login_capture_;
  bool perms_installed_ = false;
  bool has_login_form_ = false;
  bool reader_active_ = false;
  bool is_pdf_ = false;
  double shown_progress_ = 0;
  bool shield_installed_ = false;
  TabPlace* place_ = nullptr;
  TabSignals signals_;
  std::string ua_override_;
  double zoom_level_ = 1.0;
  SitePerms::ShowBudget notif_budget_;  // the page's notifications posted lately
  std::vector<std::string> blocked_urls_;

  std::unique_ptr<LinkProbe> ActiveProbe;      // the link probe whose answer counts
  std::unique_ptr<LinkProbe> ActivePreflight;  // the preflight whose answer counts
  double LastBlobPull = 0;                     // monotonic micros at the end of the last pull
  std::vector<std::string> CheckedPages;  // addresses a probe found to be pages
  bool LoggedShield = false;
  bool InspectionReady = false;
  std::string PolicyDownload;  // the address the policy last let load as a download

  PageNotes::Store& notes_;
  platform::WebViewOptions options_;
  std::unique_ptr<platform::WebView> web_;
  std::shared_ptr<const void> life_ = std::make_shared<int>(0);
  bool committed_ = false;  // the current load has begun its document
  bool own_document_ = false;  // the document the view committed last is one of the program's own pages
  std::optional<std::string> shown_title_;  // the shown page's, while a load not yet in titles the tab
  std::uint64_t refused_press_ = ~std::uint64_t{0};  // the input the last refusal counted for
  platform::OneShotTimer blob_timer_;
  platform::OneShotTimer back_timer_;
  // The pull under way: its number (0 for none), the file's name, type and size, and the bytes read.
  std::uint64_t pull_serial_ = 0;
  std::uint64_t pull_ = 0;
  std::string pull_name_, pull_mime_, pull_bytes_;
  std::int64_t pull_count_ = 0;
  std::unique_ptr<PrintTab> print_;
  std::unique_ptr<FilePickTab> file_pick_;  // what a file input of the page reaches
  std::unique_ptr<CaptureTab> capture_;
  std::unique_ptr<PermsTab> perms_;
  std::unique_ptr<NavigationTab> nav_tab_;
  TabNavigation nav_;
};
