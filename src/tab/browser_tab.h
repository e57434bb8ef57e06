#pragma once
// One tab of a main window: a web view with the state of the page it shows,
// its load policy (every navigation is decided here before the web view makes
// it), its document and title events, and its reports to its window.

#include <cstdint>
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
#include "tab/tab_owner.h"
#include "tab/tab_state.h"

namespace PageNotes {
class Store;
}  // namespace PageNotes

class BrowserTab : public LinkProbeOwner,
                   public TabState,
                   public SitePerms::Tab {
 public:
  // owner may be null (a tab of no window); every call on the window is then skipped.
  // With view_later the web view is made on first need (a tab restored asleep).
  // notes: the highlights laid on its pages.
  BrowserTab(TabOwner* owner, PageNotes::Store& notes, const platform::WebViewOptions& options,
             bool view_later = false);
  ~BrowserTab() override;
  BrowserTab(const BrowserTab&) = delete;
  BrowserTab& operator=(const BrowserTab&) = delete;

  // The tab's web view, made now if the tab has none yet.
  platform::WebView& Web() override;
  // False while a tab restored asleep has not needed its view: sweeps over
  // every tab pass it over rather than make thousands of views.
  bool HasView() const { return web_ != nullptr; }

  // What the site rules and the capture ask of the tab.
  const std::string& ShownURL() const override { return PageURL; }
  bool InPrivateWindow() const override { return PrivateWindow(); }
  bool ShownToUser() override;
  std::map<std::string, bool>& PageAnswers() override { return page_answers_; }
  NotificationsKnown& KnownNotifications() override { return known_notifications_; }
  void AskUser(const std::string& host, std::shared_ptr<platform::PermissionRequest> request) override;
  void PostNotification(const std::string& host, const platform::PageNotification& shown) override;
  platform::Window* DialogParent();

  // Loads an address as it is, through the load policy like any navigation.
  void LoadURL(const std::string& url);
  // The tab as printing reaches it.
  PrintSupport::Tab& Printing();
  // The tab as a capture of its page reaches it.
  PageCapture::Tab& Capturing();
  // The tab's load: what it was asked, how it is tried, its error page.
  TabNavigation& Navigation() { return nav_; }
  const TabNavigation& Navigation() const { return nav_; }
  // The certificate the TLS layer refused when url failed; none when its
  // failure was another.
  const platform::CertificateInfo* RefusedCertificateFor(const std::string& url) const;

  // ---- state, in the order the tab keeps it (the page, its load, pin and
  // group are the TabState part) ----
  std::string ScrollNoteId;  // highlight to scroll to once the next page is complete
  std::string AllowURL;      // one-shot pass for the next navigation to exactly this address
  std::string HandedURL;     // the address the desktop handed over, until its navigation is decided
  std::int64_t BeginCount = 0;
  std::string OpenerHost;    // the host of the page that opened this tab on a blank page
  // The certificate the TLS layer refused for FailedCertificateURL, until a web page's document begins.
  std::optional<platform::CertificateInfo> FailedCertificate;
  std::string FailedCertificateURL;
  bool AutofillInstalled = false;
  platform::crypto::Secret LoginCapture;  // the login the page's login script handed over last, until the window takes it
  bool PermsInstalled = false;
  bool HasLoginForm = false;
  bool ReaderActive = false;
  bool IsPDF = false;
  double ShownProgress = 0;
  bool ShieldInstalled = false;
  TabOwner* Owner = nullptr;
  std::string UAOverride;     // the tab's own user-agent choice; empty for the global one
  double ZoomLevel = 1.0;
  SitePerms::ShowBudget NotifBudget;  // the page's notifications posted lately
  // Addresses of pop-up windows refused in this tab, oldest first.
  std::vector<std::string> BlockedURLs;

  // ---- operations ----
  // The user-agent string of this tab.
  std::string EffectiveUA() const;
  // Expires when the tab goes: a holder that outlives the tab (a console)
  // tells it from a later tab at the same address.
  std::weak_ptr<const void> LifeToken() const { return life_; }
  // Asks the server whether url is a download before loading it: a download
  // goes to the download manager, a page loads, no answer shows the error page.
  void StartProbe(const std::string& url, bool from_watchdog);
  void PreflightFinished(LinkProbe* probe, const std::string& final_url, bool answered) override;
  void ProbeFinished(LinkProbe* probe, bool is_download, const std::string& suggested_name,
                     bool answered) override;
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
  class PolicyEnvironment;
  class NavigationTab;
  class PrintTab;
  class FilePickTab;
  class CaptureTab;

  bool UserGesture(double seconds) const;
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
  std::map<std::string, bool> page_answers_;
  NotificationsKnown known_notifications_;
  bool committed_ = false;  // the current load has begun its document
  bool own_document_ = false;  // the document the view committed last is one of the program's own pages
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
  std::unique_ptr<NavigationTab> nav_tab_;
  TabNavigation nav_;
};
