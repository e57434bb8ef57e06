#include "tab/browser_tab.h"

#include <algorithm>
#include <cmath>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "notes/page_notes.h"
#include "pageservices/cookie_jar.h"
#include "pageservices/file_picker.h"
#include "pageservices/page_capture.h"
#include "platform/guard.h"
#include "platform/timeline.h"
#include "platform/window.h"
#include "privacy/ad_shield.h"
#include "privacy/privacy_log.h"
#include "siteperms/site_perms.h"
#include "tab/external_link.h"
#include "tab/favicons.h"
#include "tab/load_policy.h"
#include "tab/page_signals.h"
#include "tab/tab_thumbs.h"
#include "tab/web_inspector.h"

namespace {

// Page scripts signal at most this much; longer texts from a page are cut.
constexpr std::size_t kMaxSignalText = 300;
constexpr std::size_t kMaxBlockedURLs = 20;
constexpr std::size_t kMaxUpgrades = 16;

}  // namespace

// The policy's questions, answered by the program's services for this tab.
class BrowserTab::PolicyEnvironment : public LoadPolicy::Environment {
 public:
  explicit PolicyEnvironment(BrowserTab& tab) : tab_(tab) {}
  bool HttpsOnly() override { return Settings::Current().HttpsOnly; }
  bool BlockAds() override { return Settings::Current().BlockAds; }
  bool UserGesture(double seconds) override { return tab_.UserGesture(seconds); }
  bool RecentInput(double seconds) override { return AdShield::RecentInput(seconds); }
  std::string UpgradeFor(const std::string& url) override { return SitePerms::UpgradeFor(url); }
  bool HostBlocked(const std::string& url) override { return AdShield::HostBlocked(url); }
  void RefreshCookies() override { CookieJar::Refresh(); }
  bool LooksLikeDownload(const std::string& url) override { return DownloadManager::LooksLikeDownload(url); }
  bool MightBeDownload(const std::string& url) override { return DownloadManager::MightBeDownload(url); }
  bool IsAuthURL(const std::string& url) override { return DownloadManager::IsAuthURL(url); }
  bool AllowDownloadBurst() override { return !tab_.Owner || tab_.Owner->AllowDownloadBurst(); }

 private:
  BrowserTab& tab_;
};

BrowserTab::BrowserTab(TabOwner* owner, PageNotes::Store& notes, const platform::WebViewOptions& options,
                       bool view_later)
    : Owner(owner), notes_(notes), options_(options) {
  if (!view_later) MakeView();
}

platform::WebView& BrowserTab::Web() {
  if (!web_) {
    MakeView();
    if (Owner) Owner->ViewMade(this);
  }
  return *web_;
}

void BrowserTab::MakeView() {
  web_ = std::make_unique<platform::WebView>(options_);
  // A failed load begins no document, so the window's watchdog and the
  // bare-domain check see that nothing came.
  web_->SetQuietFailures(true);
  web_->OnNavigation = [this](const platform::NavigationRequest& r) {
    // A page's request for a window comes back as OnNewWindow.
    if (r.new_window) return platform::PolicyDecision::Allow;
    if (OpensInNewTab(r)) {
      if (Owner) Owner->NewTab(r.url);
      return platform::PolicyDecision::Cancel;
    }
    // Should the policy fail, a page command still never reaches the network.
    bool cancel = PageSignals::IsCommand(r.url);
    platform::Guard("BrowserTab::Event_CancelLoad", [&] { cancel = Event_CancelLoad(r); });
    return cancel ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
  web_->OnMainFrameAnswer = [this](const std::string& url) {
    bool refuse = false;
    platform::Guard("BrowserTab::Event_MainFrameAnswer", [&] { refuse = Event_MainFrameAnswer(url); });
    return refuse;
  };
  web_->OnLoadStarted = [this] { committed_ = false; };
  web_->OnLoadFailed = [this](const platform::LoadError& e) { Event_LoadFailed(e); };
  web_->NewTabLinkCaption = Loc::T("Ouvrir le lien dans un nouvel onglet");
  web_->OnOpenLinkInNewTab = [this](const std::string& url) {
    if (Owner && LoadPolicy::PageMayOpen(url)) Owner->NewTab(url);
  };
  web_->OnLoadCommitted = [this] {
    committed_ = true;
    // Judged on the engine's address, before anything may stop the document.
    own_document_ = OwnPage::IsOwn(web_->URL());
    if (platform::timeline::On() && OwnPage::IsOwn(web_->URL())) {
      platform::timeline::Note("page: load committed");
      web_->NoteNextDraw("page: view drawn after commit");
    }
    if (Text::StartsWithNoCase(web_->URL(), "http")) FailedCertificate.reset();
    Event_DocumentBegin(web_->URL());
  };
  // Loads that fail before their document begins complete nothing.
  web_->OnLoadFinished = [this] {
    if (!committed_) return;
    committed_ = false;
    Event_DocumentComplete(web_->URL());
  };
  // Kept for the site card of the error page that follows.
  web_->OnTlsFailure = [this](const std::string& url, const platform::CertificateInfo& certificate) {
    FailedCertificate = certificate;
    FailedCertificateURL = url;
  };
  web_->OnProgress = [this](double p) {
    Event_DocumentProgressChanged(web_->URL(), static_cast<int>(std::lround(p * 100)));
  };
  web_->OnTitleChanged = [this](const std::string& title) { Event_TitleChanged(title); };
  web_->OnPageFullscreenChanged = [this] {
    if (Owner) Owner->PageFullscreenChanged(this);
  };
  web_->OnNewWindow = [this](const platform::NavigationRequest& r) { return Event_NewWindow(r.url); };
  web_->OnDownload = [this](const platform::DownloadRequest& r) { Event_DownloadResponse(r); };
  web_->OnFileChooser = [this](std::shared_ptr<platform::FileChooserRequest> r) {
    FilePicker::Request(*this, std::move(r));
  };
  // The highlights' world: its guard comes before any page script, and its
  // commands come by a channel of its own, never through a navigation.
  web_->AddUserScriptIn(PageNotes::kScriptWorld, PageNotes::GuardScript());
  web_->ListenIn(PageNotes::kScriptWorld, PageNotes::kMessageName,
                 [this](const std::string& text) { notes_.RunCommand(PageURL, text); });
  web_->ListenInPage(std::string(AdShield::kMessageName),
                     [this](const std::string& text) { Event_ShieldMessage(text); });
  // The own pages' commands that must not be lost: a message, never a navigation.
  web_->ListenInPage(PageSignals::kCommandMessage,
                     [this](const std::string& text) { Event_CommandMessage(text); });
  // While a load is under way the address is that load's; only a change
  // within the shown document is the page moving on by itself.
  web_->OnURLChanged = [this](const std::string& url) {
    if (!web_->IsLoading()) Event_URLChanged(url);
  };
}

// A link clicked with the middle button, or with Ctrl, is the user asking for a new tab.
bool BrowserTab::OpensInNewTab(const platform::NavigationRequest& r) {
  if (r.type != platform::NavigationType::LinkClicked) return false;
  if (!Text::StartsWithNoCase(r.url, "http://") && !Text::StartsWithNoCase(r.url, "https://")) return false;
  return r.mouse_button == 2 || (r.mouse_button == 1 && r.ctrl);
}

// WebKit tells a failed load at once: the window shows its error page (or
// tries the www. form first) without waiting for the watchdog. Loads we
// stopped or replaced, and answers taken as downloads, are not failures.
void BrowserTab::Event_LoadFailed(const platform::LoadError& e) {
  if (e.kind != platform::LoadErrorKind::Other || e.url.empty() || OwnPage::IsOwn(e.url)) return;
  if (Sleeping || !Owner) return;
  Owner->ShowErrorPage(this, e.url);
}

BrowserTab::~BrowserTab() {
  ThumbCapture::Forget(this);  // a thumbnail under way or waiting must not outlive the tab
  PageCapture::Forget(this);
  FilePicker::Forget(this);
  PrintSupport::Forget(this);
}

void BrowserTab::LoadURL(const std::string& url) {
  // A new web load's failure is its own; the program's pages keep the last one's.
  if (Text::StartsWithNoCase(url, "http")) FailedCertificate.reset();
  Web().LoadURL(url);
}

const platform::CertificateInfo* BrowserTab::RefusedCertificateFor(const std::string& url) const {
  // The engine may write the address its own way ("https://Shop.test" as "https://shop.test/").
  if (!FailedCertificate || !Text::StartsWithNoCase(url, "https://") ||
      !Text::StartsWithNoCase(FailedCertificateURL, "https://") ||
      Vault::HostOfURL(url) != Vault::HostOfURL(FailedCertificateURL))
    return nullptr;
  return &*FailedCertificate;
}

// ---- small shared operations ----

std::string BrowserTab::EffectiveUA() const {
  return UAOverride.empty() ? Settings::CurrentUserAgent() : Settings::UserAgentFor(UAOverride);
}

bool BrowserTab::HasUserGesture(double seconds) const { return UserGesture(seconds); }

bool BrowserTab::UserGesture(double seconds) const {
  return AdShield::RecentInput(seconds) && AdShield::AppActive() && Owner && Owner->CurrentTab() == this;
}

bool BrowserTab::PrivateWindow() const { return Owner && Owner->PrivateWindow(); }

bool BrowserTab::ShownToUser() { return Owner && Owner->NotifTabVisible(this); }

void BrowserTab::AskUser(const std::string& host, std::shared_ptr<platform::PermissionRequest> request) {
  if (Owner) Owner->NotifAsk(this, host, std::move(request));
}

void BrowserTab::PostNotification(const std::string& host, const platform::PageNotification& shown) {
  if (Owner) Owner->NotifShow(this, host, shown);
}

platform::Window* BrowserTab::DialogParent() { return Owner ? Owner->DialogParent() : nullptr; }

void BrowserTab::LogTab(const std::string& text) {
  if (!PrivateWindow()) DownloadManager::Log(text);
}

void BrowserTab::CountBlocked() {
  if (!PrivateWindow()) PrivacyLog::Record(PageURL);
}

void BrowserTab::CountRefused() {
  // What a page asks for by itself counts once for each input of the user
  // (or the lack of one), however often it asks.
  const std::uint64_t press = platform::UserPressCount();
  if (refused_press_ == press) return;
  refused_press_ = press;
  CountBlocked();
}

void BrowserTab::RunPendingHttps() {
  std::string url = std::move(PendingHttps);
  PendingHttps.clear();
  if (!url.empty() && Owner) Owner->LoadWithWatch(this, url);
}

// ---- load policy ----

void BrowserTab::Event_CommandMessage(const std::string& url) {
  // Any script of any page may post here: only the program's own pages are
  // heard, and as their navigation to the command would be, which is never loaded.
  if (!own_document_ || !OwnPage::IsOwn(PageURL) || !PageSignals::IsCommand(url)) return;
  platform::NavigationRequest request;
  request.url = url;
  request.main_frame = true;
  Event_CancelLoad(request);
}

bool BrowserTab::FromOwnDocument(const platform::NavigationRequest& request) const {
  // PageURL is still the own page while another load is under way, so the
  // navigation itself must be the shown document's: not the program's load
  // (a typed address, a favorite), nor a server's redirect of any load, nor
  // one asked while another document was on its way in.
  return own_document_ && OwnPage::IsOwn(PageURL) && request.main_frame != false && !request.redirect &&
         !request.program && !request.while_loading;
}

bool BrowserTab::Event_CancelLoad(const platform::NavigationRequest& request) {
  const std::string& url = request.url;
  LoadPolicy::TabState state;
  state.sleeping = Sleeping;
  state.allow_url = AllowURL;
  state.checked_pages = &CheckedPages;
  state.explicit_host = ExplicitHost;
  state.main_frame = request.main_frame.value_or(false);
  state.plain_frames = !(PageURL.empty() || Text::StartsWithNoCase(PageURL, "https://") ||
                         Text::EqualsNoCase(PageURL, "about:blank") || OwnPage::IsOwn(PageURL));
  state.handed_url = HandedURL;
  PolicyEnvironment env(*this);
  LoadPolicy::Decision d = LoadPolicy::Decide(url, state, env);
  if (Text::EqualsNoCase(HandedURL, url)) HandedURL.clear();
  for (const std::string& line : d.logs) LogTab(line);
  if (!d.upgrade_if_main_frame.empty()) {
    if (upgrades_.size() >= kMaxUpgrades) upgrades_.erase(upgrades_.begin());
    upgrades_.emplace_back(url, d.upgrade_if_main_frame);
  }

  using LoadPolicy::Action;
  switch (d.action) {
    case Action::OneShotPass:
      AllowURL.clear();
      break;
    case Action::TabCommand:
      RunTabCommand(static_cast<int>(d.command), request);
      break;
    case Action::WindowCommand:
      // A frame's command is never the page's; where the frame is unknown the
      // window judges by the page the tab shows.
      if (Owner && FromOwnDocument(request)) Owner->QueuePageCommand(this, url);
      break;
    case Action::OpenExternal:
      if (ExternalLink::OpenLink(url)) LogTab("lien externe ouvert : " + Text::LeftChars(url, 60));
      break;
    case Action::UpgradeHttps:
      HttpsUpgradedFrom = url;
      PendingHttps = d.value;
      https_timer_.Start(1, [this] { RunPendingHttps(); });
      break;
    case Action::BlockHost:
      CountBlocked();
      break;
    case Action::RefuseDownload:
    case Action::HoldBurst:
      CountRefused();
      break;
    case Action::Download:
    case Action::Probe:
      // The page's own request goes out; a download answer reaches Event_DownloadResponse.
      PolicyDownload = url;
      break;
    default:
      break;
  }
  return d.cancel;
}

bool BrowserTab::Event_MainFrameAnswer(const std::string& url) {
  if (std::string plain = TakeEngineUpgrade(url); !plain.empty()) LogTab(LoadPolicy::UpgradeLog(plain));
  std::string upgraded = TakeUpgrade(url);
  if (upgraded.empty()) return false;
  LogTab(LoadPolicy::UpgradeLog(url));
  HttpsUpgradedFrom = url;
  PendingHttps = upgraded;
  https_timer_.Start(1, [this] { RunPendingHttps(); });
  return true;
}

std::optional<std::pair<std::string, std::string>> BrowserTab::TakeUpgradeOf(const std::string& url, bool https) {
  for (auto it = upgrades_.begin(); it != upgrades_.end(); ++it) {
    if ((https ? it->second : it->first) != url) continue;
    std::pair<std::string, std::string> upgrade = std::move(*it);
    upgrades_.erase(it);
    return upgrade;
  }
  return std::nullopt;
}

std::string BrowserTab::TakeUpgrade(const std::string& url) {
  auto upgrade = TakeUpgradeOf(url, false);
  // A host allowed plain HTTP meanwhile stays plain.
  if (!upgrade || SitePerms::UpgradeFor(url).empty()) return "";
  return std::move(upgrade->second);
}

std::string BrowserTab::TakeEngineUpgrade(const std::string& url) {
  auto upgrade = TakeUpgradeOf(url, true);
  return upgrade ? std::move(upgrade->first) : "";
}

bool BrowserTab::FromErrorPage(const platform::NavigationRequest& request) const {
  return Owner && FromOwnDocument(request) && Text::ContainsNoCase(PageURL, "rezuvid_erreur");
}

void BrowserTab::RunTabCommand(int command, const platform::NavigationRequest& request) {
  using LoadPolicy::Command;
  const std::string& url = request.url;
  switch (static_cast<Command>(command)) {
    case Command::Blocked:
      // Any page can send it: logged, never counted.
      LogTab("bloqué par le script de protection : " +
             DownloadManager::ShortURL(PageSignals::CommandValue(url, "u=")));
      break;
    case Command::DlTrace:
      LogTab("clic sur un contrôle de téléchargement : " +
             Text::LeftChars(PageSignals::DecodeComponent(PageSignals::CommandValue(url, "i=")), kMaxSignalText));
      break;
    case Command::DlReady:
      LogTab("fichier de la page signalé prêt (blob) sur " + DownloadManager::ShortURL(PageURL));
      blob_timer_.Start(1, [this] { PullBlob(); });
      break;
    case Command::HttpBack:
      // After the web view has its answer, like every load started from here.
      back_timer_.Start(1, [this] {
        if (web_->CanGoBack())
          web_->GoBack();
        else if (Owner)
          Owner->ShowHomeInTab(this);
      });
      break;
    case Command::HttpOk: {
      std::string value = PageSignals::DecodeComponent(PageSignals::CommandValue(url, "u="));
      // Only for the host whose failure the page tells of, whatever its port.
      auto host = [](const std::string& address) {
        const std::string key = Vault::HostOfURL(address);
        return key.substr(0, key.find(':'));
      };
      if (!FromErrorPage(request) || !Text::StartsWithNoCase(value, "http://") || ErrorForURL.empty() ||
          host(value).empty() || host(value) != host(ErrorForURL))
        break;
      SitePerms::AllowHttp(Vault::HostOfURL(value));
      HttpsUpgradedFrom.clear();
      PendingHttps = value;
      https_timer_.Start(1, [this] { RunPendingHttps(); });
      break;
    }
    case Command::None:
      break;
  }
}

// ---- document events ----

void BrowserTab::Event_Opening() {
  Web().SetUserAgent(EffectiveUA());
  InspectionReady = WebInspector::EnableFor(this);
  WebInspector::InstallShield(this);
  WebInspector::InstallAutofillWatch(this);
  WebInspector::InstallPerms(this);
}

void BrowserTab::Event_DocumentBegin(const std::string& url) {
  if (Sleeping) return;
  if (Settings::Current().BlockAds && AdShield::HostBlocked(url) &&
      !(!ExplicitHost.empty() && Text::EqualsNoCase(ExplicitHost, Vault::HostOfURL(url)))) {
    CountBlocked();
    committed_ = false;
    web_->Stop();
    return;
  }
  TargetURL.clear();
  HasLoginForm = false;
  ReaderActive = false;
  ++BeginCount;
  // What the view has loaded so far: the ring does not fall back to nothing at the commit.
  Progress = std::lround(std::clamp(web_->Progress(), 0.0, 1.0) * 100);
  IsLoading = true;
  PageURL = url;
  page_answers_.clear();
  upgrades_.clear();  // the frames of the page that went
  SitePerms::Apply(*this, url);
  if (Owner) Owner->TabStateChanged(this);
}

void BrowserTab::Event_DocumentProgressChanged(const std::string&, int percent) {
  if (Owner) Owner->TabProgress(this, percent);
}

void BrowserTab::Event_DocumentComplete(const std::string& url) {
  if (Sleeping) return;
  CookieJar::Refresh();
  // The shield installs itself once per page. Its gates are what the
  // ad-blocking setting promises: with it off, pages open windows and save
  // their files as the web view lets them.
  if (Settings::Current().BlockAds) web_->RunScript(AdShield::ShieldScript());
  if (!LoggedShield) {
    LoggedShield = true;
    LogTab("script de protection injecté sur " + DownloadManager::ShortURL(url));
  }
  if (!InspectionReady) InspectionReady = WebInspector::EnableFor(this);
  WebInspector::InstallShield(this);
  WebInspector::InstallAutofillWatch(this);
  WebInspector::InstallPerms(this);
  IsLoading = false;
  Progress = 100;
  PageURL = url;
  SitePerms::Apply(*this, url);
  bool web_page = Text::StartsWithNoCase(url, "http");
  if (web_page) {
    HttpsUpgradedFrom.clear();
    HttpFallback.clear();
  }
  notes_.Apply(Web(), url);
  if (!ScrollNoteId.empty()) {
    std::string id;
    for (char c : ScrollNoteId)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
        id += c;
    ScrollNoteId.clear();
    if (!id.empty() && web_page) {
      std::string script = PageNotes::ScrollScript(id);
      web_->RunScriptIn(PageNotes::kScriptWorld, script);
    }
  }
  ZoomLevel = Settings::ZoomForURL(url);
  bool was_pdf = IsPDF;
  IsPDF = DetectPDF(url);
  if (IsPDF) ZoomLevel = 1.0;
  // The viewer's zoom belongs to the PDF it was set on: every document starts
  // unzoomed there, a page taking its site's zoom below.
  if (web_->Zoom() != 1.0) web_->SetZoom(1.0);
  if (ZoomLevel != 1.0 && !IsPDF) web_->RunScript("document.body.style.zoom='" + Numbers::Str(ZoomLevel) + "';");
  if (IsPDF != was_pdf && Owner) Owner->PdfStateChanged(this);
  if (Owner) Owner->TabLoaded(this);
  if (!PrivateWindow()) Favicons::RequestFor(*this);
}

bool BrowserTab::DetectPDF(const std::string& url) {
  std::string lower = Text::Lower(url);
  lower = lower.substr(0, lower.find('?'));
  lower = lower.substr(0, lower.find('#'));
  bool web_or_file = lower.rfind("http", 0) == 0 || lower.rfind("file:", 0) == 0;
  if (!web_or_file) return false;
  if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pdf") == 0) return true;
  // WebKit knows the document's type without asking the page.
  return Text::EqualsNoCase(web_->MainResourceMIME(), "application/pdf");
}

// ---- titles and new windows ----

void BrowserTab::Event_TitleChanged(const std::string& title) {
  if (Sleeping) return;
  if (auto message = PageSignals::ParseTitle(title)) {
    HandleTitleMessage(message->kind, message->payload);
    return;
  }
  PageTitle = title;
  if (Owner) Owner->TabTitleChanged(this);
}

void BrowserTab::HandleTitleMessage(const std::string& kind, const std::string& payload) {
  auto is = [&](const char* name) { return Text::EqualsNoCase(kind, name); };
  if (is("dltrace")) {
    LogTab("clic sur un contrôle de téléchargement : " + Text::LeftChars(payload, kMaxSignalText));
  } else if (is("blocked")) {
    // Told by a script of the page's world, which the page can post to or
    // title as well: logged, never counted. The tracker count holds only what
    // the program itself refused.
    LogTab("bloqué par le script de protection : " + DownloadManager::ShortURL(payload));
  } else if (is("dlready")) {
    LogTab("fichier de la page signalé prêt (blob) sur " + DownloadManager::ShortURL(PageURL));
    blob_timer_.Start(1, [this] { PullBlob(); });
  } else if (is("capready")) {
    PageCapture::Ready(*this, payload);
  }
  // No message moves the address: the engine's own follows the page's history calls.
}

void BrowserTab::Event_URLChanged(const std::string& url) {
  if (Sleeping) return;
  bool web = Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
  if (!web || Text::EqualsNoCase(url, PageURL)) return;
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || host != Vault::HostOfURL(PageURL)) return;
  PageURL = url;
  if (Owner) Owner->TabURLChanged(this);
}

void BrowserTab::Event_ShieldMessage(const std::string& text) {
  if (Sleeping) return;
  const std::size_t bar = text.find('|');
  const std::string kind = text.substr(0, bar);
  const std::string payload = bar == std::string::npos ? "" : Text::LeftChars(text.substr(bar + 1), kMaxSignalText);
  // Only the shield's own kinds: address changes come from the web view
  // itself, and the other pages' scripts still answer by title.
  for (const char* known : {"blocked", "dlready", "dltrace"})
    if (Text::EqualsNoCase(kind, known)) return HandleTitleMessage(kind, payload);
}

platform::WebView* BrowserTab::Event_NewWindow(const std::string& asked) {
  if (ExternalLink::IsExternal(asked)) {
    if (UserGesture(10)) ExternalLink::OpenLink(asked);
    return nullptr;
  }
  const std::string url = asked.empty() ? "about:blank" : asked;
  LogTab("nouvelle fenêtre demandée : " + DownloadManager::ShortURL(url));
  // A script, data, a file or a page of ours in a tab of its own would pass for the browser's.
  if (!LoadPolicy::PageMayOpen(url)) return nullptr;
  if (AdShield::AllowPopup(url)) {
    if (!Owner) return nullptr;
    Owner->NewTab(url);
    // A blank page has no site of its own: it is known by the site that opened it.
    if (BrowserTab* opened = Owner->CurrentTab(); opened && opened != this && url == "about:blank")
      opened->OpenerHost = Vault::HostOfURL(PageURL);
  } else {
    CountRefused();
    // The more menu offers the refused windows again: the newest 20.
    if (BlockedURLs.size() >= kMaxBlockedURLs) BlockedURLs.erase(BlockedURLs.begin());
    BlockedURLs.push_back(url);
  }
  return nullptr;
}
