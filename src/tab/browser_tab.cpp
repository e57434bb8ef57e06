#include "tab/browser_tab.h"

#include <algorithm>
#include <cmath>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "core/settings_privacy.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "core/user_agents.h"
#include "downloads/download_manager.h"
#include "notes/page_notes.h"
#include "pageservices/cookie_jar.h"
#include "pageservices/file_picker.h"
#include "pageservices/page_capture.h"
#include "pageservices/pdf_bar.h"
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

}  // namespace

// The policy's questions, answered by the program's services for this tab.
class BrowserTab::PolicyEnvironment : public LoadPolicy::Environment {
 public:
  explicit PolicyEnvironment(BrowserTab& tab) : tab_(tab) {}
  bool HttpsOnly() override { return Settings::Privacy().HttpsOnly; }
  bool BlockAds() override { return Settings::Privacy().BlockAds; }
  bool UserGesture(double seconds) override { return tab_.UserGesture(seconds); }
  bool PageGesture(double seconds) override { return tab_.PageGesture(seconds); }
  bool RecentInput(double seconds) override { return AdShield::RecentInput(seconds); }
  std::string UpgradeFor(const std::string& url) override { return SitePerms::UpgradeFor(url); }
  bool HostBlocked(const std::string& url) override { return AdShield::HostBlocked(url); }
  void RefreshCookies() override { CookieJar::Refresh(); }
  bool LooksLikeDownload(const std::string& url) override { return DownloadManager::LooksLikeDownload(url); }
  bool MightBeDownload(const std::string& url) override { return DownloadManager::MightBeDownload(url); }
  bool IsAuthURL(const std::string& url) override { return DownloadManager::IsAuthURL(url); }
  bool AllowDownloadBurst() override { return !tab_.place_ || tab_.place_->AllowDownloadBurst(); }

 private:
  BrowserTab& tab_;
};

// The tab as its load sees it: its window does the showing.
class BrowserTab::NavigationTab : public TabNavigation::Tab {
 public:
  explicit NavigationTab(BrowserTab& tab) : tab_(tab) {}
  std::int64_t Begins() const override { return tab_.begin_count_; }
  bool Loading() const override { return tab_.State().IsLoading(); }
  bool Private() const override { return tab_.PrivateWindow(); }
  bool Gone() const override { return !tab_.place_ || tab_.place_->IsClosing(); }
  const platform::CertificateInfo* RefusedCertificateFor(const std::string& url) const override {
    return tab_.RefusedCertificateFor(url);
  }
  void Load(const std::string& url) override { tab_.LoadURL(url); }
  void LoadBegan(const std::string& title) override {
    tab_.State().BeginLoad(0);
    if (title.empty()) return tab_.signals_.loadState.Tell(tab_);
    if (!tab_.shown_title_) tab_.shown_title_ = tab_.State().PageTitle();
    tab_.State().Retitle(title);
    tab_.signals_.loadState.Tell(tab_);
  }
  void ShowFailure(const std::string& page, const std::string& title) override {
    tab_.Web().Stop();
    tab_.State().EndLoad();
    tab_.State().Retitle(title);
    tab_.LoadURL(page);
  }
  std::string WritePage(const std::string& name, const std::string& html) override {
    return PageFile::Write(name, html, tab_.PrivateWindow());
  }
  void Status(const std::string& text) override {
    if (tab_.place_ && tab_.place_->CurrentTab() == &tab_) tab_.signals_.status.Tell(text);
  }
  void EndStatus(const std::string& text) override {
    tab_.signals_.statusEnd.Tell(text);
  }
  void Stalled(const std::string& url) override { tab_.StartProbe(url, true); }

 private:
  BrowserTab& tab_;
};

// The tab as printing reaches it: its view, its page and its window.
class BrowserTab::PrintTab : public PrintSupport::Tab {
 public:
  explicit PrintTab(BrowserTab& tab) : tab_(tab) {}
  platform::WebView& Web() override { return tab_.Web(); }
  platform::Window* DialogParent() override { return tab_.DialogParent(); }
  const std::string& ShownURL() const override { return tab_.State().PageURL(); }
  bool ShowsPDF() const override { return tab_.is_pdf_; }
  std::string PDFCookies() override { return tab_.PDFCookies(); }

 private:
  BrowserTab& tab_;
};

// The tab as a file input of its page reaches it: the user's gesture and the window.
class BrowserTab::FilePickTab : public FilePicker::Tab {
 public:
  explicit FilePickTab(BrowserTab& tab) : tab_(tab) {}
  bool HasUserGesture(double seconds) const override { return tab_.UserGesture(seconds); }
  platform::Window* DialogParent() override { return tab_.DialogParent(); }

 private:
  BrowserTab& tab_;
};

// The tab as a capture of its page reaches it: its view and its window.
class BrowserTab::CaptureTab : public PageCapture::Tab {
 public:
  explicit CaptureTab(BrowserTab& tab) : tab_(tab) {}
  platform::WebView& Web() override { return tab_.Web(); }
  platform::Window* DialogParent() override { return tab_.DialogParent(); }

 private:
  BrowserTab& tab_;
};

// The tab as the site rules reach it: its view, its page and its window; it
// keeps what the rules keep of the page shown.
class BrowserTab::PermsTab : public SitePerms::Tab {
 public:
  explicit PermsTab(BrowserTab& tab) : tab_(tab) {}
  platform::WebView& Web() override { return tab_.Web(); }
  const std::string& ShownURL() const override { return tab_.State().PageURL(); }
  bool InPrivateWindow() const override { return tab_.PrivateWindow(); }
  bool ShownToUser() override { return tab_.ShownToUser(); }
  std::map<std::string, bool>& PageAnswers() override { return page_answers_; }
  NotificationsKnown& KnownNotifications() override { return known_notifications_; }
  void AskUser(const std::string& host, std::shared_ptr<platform::PermissionRequest> request) override {
    tab_.signals_.permission.Tell(tab_, host, std::move(request));
  }
  void PostNotification(const std::string& host, const platform::PageNotification& shown) override {
    tab_.signals_.notification.Tell(tab_, host, shown);
  }
  // A new page: the answers were the last one's.
  void ForgetAnswers() { page_answers_.clear(); }

 private:
  BrowserTab& tab_;
  std::map<std::string, bool> page_answers_;
  NotificationsKnown known_notifications_;
};

BrowserTab::BrowserTab(TabPlace* place, PageNotes::Store& notes, const platform::WebViewOptions& options,
                       bool view_later)
    : place_(place),
      notes_(notes),
      options_(options),
      print_(std::make_unique<PrintTab>(*this)),
      file_pick_(std::make_unique<FilePickTab>(*this)),
      capture_(std::make_unique<CaptureTab>(*this)),
      perms_(std::make_unique<PermsTab>(*this)),
      nav_tab_(std::make_unique<NavigationTab>(*this)),
      nav_(*nav_tab_) {
  if (!view_later) MakeView();
}

platform::WebView& BrowserTab::Web() {
  if (!web_) {
    MakeView();
    signals_.viewMade.Tell(*this);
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
      // Shift brings it to the front, as on this desktop's browsers.
      signals_.linkInNewTab.Tell(*this, r.url, r.shift);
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
    if (LoadPolicy::PageMayOpen(url)) signals_.linkInNewTab.Tell(*this, url, false);
  };
  web_->OnLoadCommitted = [this] {
    committed_ = true;
    shown_title_.reset();
    // Judged on the engine's address, before anything may stop the document.
    own_document_ = OwnPage::IsOwn(web_->URL());
    if (platform::timeline::On() && OwnPage::IsOwn(web_->URL())) {
      platform::timeline::Note("page: load committed");
      web_->NoteNextDraw("page: view drawn after commit");
    }
    if (Text::StartsWithNoCase(web_->URL(), "http")) failed_certificate_.reset();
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
    Event_TlsFailure(url, certificate);
  };
  web_->OnProgress = [this](double p) {
    Event_DocumentProgressChanged(web_->URL(), static_cast<int>(std::lround(p * 100)));
  };
  web_->OnTitleChanged = [this](const std::string& title) { Event_TitleChanged(title); };
  web_->OnPageFullscreenChanged = [this] {
    signals_.fullscreen.Tell(*this);
  };
  web_->OnNewWindow = [this](const platform::NavigationRequest& r) -> platform::WebView* {
    // A link the user asked in a new tab opens as any other such link, whatever target the page gave it.
    if (OpensInNewTab(r)) {
      signals_.linkInNewTab.Tell(*this, r.url, r.shift);
      return nullptr;
    }
    return Event_NewWindow(r.url);
  };
  web_->OnDownload = [this](const platform::DownloadRequest& r) { Event_DownloadResponse(r); };
  web_->OnFileChooser = [this](std::shared_ptr<platform::FileChooserRequest> r) {
    FilePicker::Request(*file_pick_, std::move(r));
  };
  web_->AddUserScript(PdfBar::ViewerScript(), true);
  // The highlights' world: its guard comes before any page script, and its
  // commands come by a channel of its own, never through a navigation.
  web_->AddUserScriptIn(PageNotes::kScriptWorld, PageNotes::GuardScript());
  web_->ListenIn(PageNotes::kScriptWorld, PageNotes::kMessageName,
                 [this](const std::string& text) { notes_.RunCommand(state_.PageURL(), text); });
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
  using Kind = platform::LoadErrorKind;
  if (e.kind == Kind::Cancelled || e.kind == Kind::Interrupted || e.url.empty() || OwnPage::IsOwn(e.url)) return;
  if (state_.Sleeping() || !place_) return;
  nav_.Failed(e.url, e.kind == Kind::NameNotFound ? ErrorPage::Failure::NameNotFound
                     : e.kind == Kind::Refused    ? ErrorPage::Failure::Refused
                                                  : ErrorPage::Failure::NoAnswer);
}

BrowserTab::~BrowserTab() {
  ThumbCapture::Forget(&state_);  // a thumbnail under way or waiting must not outlive the tab
  PageCapture::Forget(capture_.get());
  FilePicker::Forget(file_pick_.get());
  PrintSupport::Forget(print_.get());
}

PrintSupport::Tab& BrowserTab::Printing() { return *print_; }

PageCapture::Tab& BrowserTab::Capturing() { return *capture_; }

SitePerms::Tab& BrowserTab::Permissions() { return *perms_; }

void BrowserTab::LoadURL(const std::string& url) {
  // A new web load's failure is its own; the program's pages keep the last one's.
  if (Text::StartsWithNoCase(url, "http")) failed_certificate_.reset();
  Web().LoadURL(url);
}

const platform::CertificateInfo* BrowserTab::RefusedCertificateFor(const std::string& url) const {
  // The engine may write the address its own way ("https://Shop.test" as "https://shop.test/").
  if (!failed_certificate_ || !Text::StartsWithNoCase(url, "https://") ||
      !Text::StartsWithNoCase(failed_certificate_url_, "https://") ||
      Vault::HostOfURL(url) != Vault::HostOfURL(failed_certificate_url_))
    return nullptr;
  return &*failed_certificate_;
}

void BrowserTab::Event_TlsFailure(const std::string& url, const platform::CertificateInfo& certificate) {
  failed_certificate_ = certificate;
  failed_certificate_url_ = url;
  // The engine may tell the refusal after the failed load itself.
  if (place_ && !state_.Sleeping()) nav_.CertificateRefused(url);
}

// ---- what the window and the tab's parts do to it ----

bool BrowserTab::Installed(TabScript script) const {
  switch (script) {
    case TabScript::Shield: return shield_installed_;
    case TabScript::Perms: return perms_installed_;
    case TabScript::Autofill: return autofill_installed_;
  }
  return false;
}

bool BrowserTab::MarkInstalled(TabScript script) {
  bool& installed = script == TabScript::Shield ? shield_installed_
                    : script == TabScript::Perms ? perms_installed_
                                              : autofill_installed_;
  if (installed) return false;
  installed = true;
  return true;
}

platform::crypto::Secret BrowserTab::TakeLoginCapture() {
  return std::move(login_capture_);  // a moved-from secret is empty
}

void BrowserTab::UseUserAgent(const std::string& kind) {
  ua_override_ = kind;
  Web().SetUserAgent(EffectiveUA());
}

void BrowserTab::Retitle(const std::string& title) {
  state_.Retitle(title);
  signals_.title.Tell(*this);
}

void BrowserTab::ZoomTo(double level) {
  zoom_level_ = level;
  if (is_pdf_) {
    // The viewer's own scale, so that the document grows, not its frame.
    Web().RunScript(PdfBar::ZoomScript(level));
    return;
  }
  if (Web().Zoom() != 1.0) Web().SetZoom(1.0);  // a PDF's, left behind
  Web().RunScript("document.body.style.zoom='" + Numbers::Str(level) + "';");
}

// ---- small shared operations ----

std::string BrowserTab::EffectiveUA() const {
  return ua_override_.empty() ? Settings::CurrentUserAgent() : Settings::UserAgentFor(ua_override_);
}

bool BrowserTab::UserGesture(double seconds) const {
  return AdShield::RecentInput(seconds) && AdShield::AppActive() && place_ && place_->CurrentTab() == this;
}

bool BrowserTab::PageGesture(double seconds) const { return UserGesture(seconds) && platform::LastPressInPage(); }

bool BrowserTab::PrivateWindow() const { return place_ && place_->PrivateWindow(); }

bool BrowserTab::ShownToUser() { return place_ && place_->TabVisible(*this); }

platform::Window* BrowserTab::DialogParent() { return place_ ? place_->DialogParent() : nullptr; }

void BrowserTab::LogTab(const std::string& text) {
  if (!PrivateWindow()) DownloadManager::Log(text);
}

void BrowserTab::CountBlocked() {
  if (!PrivateWindow()) PrivacyLog::Record(state_.PageURL());
}

void BrowserTab::CountRefused() {
  // What a page asks for by itself counts once for each input of the user
  // (or the lack of one), however often it asks.
  const std::uint64_t press = platform::UserPressCount();
  if (refused_press_ == press) return;
  refused_press_ = press;
  CountBlocked();
}

// ---- load policy ----

void BrowserTab::Event_CommandMessage(const std::string& url) {
  // Any script of any page may post here: only the program's own pages are
  // heard, and as their navigation to the command would be, which is never loaded.
  if (!own_document_ || !OwnPage::IsOwn(state_.PageURL()) || !PageSignals::IsCommand(url)) return;
  platform::NavigationRequest request;
  request.url = url;
  request.main_frame = true;
  Event_CancelLoad(request);
}

bool BrowserTab::FromOwnDocument(const platform::NavigationRequest& request) const {
  // PageURL() is still the own page while another load is under way, so the
  // navigation itself must be the shown document's: not the program's load
  // (a typed address, a favorite), nor a server's redirect of any load, nor
  // one asked while another document was on its way in.
  return own_document_ && OwnPage::IsOwn(state_.PageURL()) && request.main_frame != false && !request.redirect &&
         !request.program && !request.while_loading;
}

bool BrowserTab::Event_CancelLoad(const platform::NavigationRequest& request) {
  const std::string& url = request.url;
  LoadPolicy::TabState state;
  state.sleeping = state_.Sleeping();
  state.allow_url = allow_url_;
  state.checked_pages = &CheckedPages;
  state.explicit_host = nav_.ExplicitHost();
  state.main_frame = request.main_frame.value_or(false);
  state.plain_frames = !(state_.PageURL().empty() || Text::StartsWithNoCase(state_.PageURL(), "https://") ||
                         Text::EqualsNoCase(state_.PageURL(), "about:blank") || OwnPage::IsOwn(state_.PageURL()));
  state.handed_url = handed_url_;
  state.asked_url = nav_.Target();
  PolicyEnvironment env(*this);
  LoadPolicy::Decision d = LoadPolicy::Decide(url, state, env);
  if (Text::EqualsNoCase(handed_url_, url)) handed_url_.clear();
  for (const std::string& line : d.logs) LogTab(line);
  if (!d.upgrade_if_main_frame.empty()) nav_.LetThrough(url, d.upgrade_if_main_frame);

  using LoadPolicy::Action;
  switch (d.action) {
    case Action::OneShotPass:
      allow_url_.clear();
      break;
    case Action::TabCommand:
      RunTabCommand(static_cast<int>(d.command), request);
      break;
    case Action::WindowCommand:
      // A frame's command is never the page's; where the frame is unknown the
      // window judges by the page the tab shows.
      if (place_ && FromOwnDocument(request)) signals_.pageCommand.Tell(*this, url);
      break;
    case Action::OpenExternal:
      if (ExternalLink::OpenLink(url)) LogTab("lien externe ouvert : " + Text::LeftChars(url, 60));
      break;
    case Action::UpgradeHttps:
      if (request.main_frame.value_or(request.program))
        nav_.LoadSoon(d.value, url);
      else
        UpgradeUnlessAFramesOwn(url, d.value);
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

// The engine does not say which frame asks, and a secure page's frame does
// ask for its plain address before the engine refuses it: the https form is
// loaded as the page's own move only when no frame of the page is sourced
// from that address. Either way the plain request never leaves.
void BrowserTab::UpgradeUnlessAFramesOwn(const std::string& plain, const std::string& https) {
  const std::int64_t begins = begin_count_;
  web_->RunScriptIn(kFrameQueryWorld,
                    "(function(u){for(const f of document.querySelectorAll('iframe,frame'))"
                    "if(f.src===u)return 'frame';return 'page'})(" +
                        Js::BreaksEscaped(plain) + ")",
                    [this, begins, plain, https](const platform::ScriptResult& r) {
                      // A frame's, or asked of a document that has gone since.
                      if (r.text != "page" || begins != begin_count_) return;
                      nav_.LoadSoon(https, plain);
                    });
}

bool BrowserTab::Event_MainFrameAnswer(const std::string& url) {
  if (std::string plain = nav_.TakeEngineUpgrade(url); !plain.empty()) LogTab(LoadPolicy::UpgradeLog(plain));
  std::string upgraded = nav_.TakeUpgrade(url);
  if (upgraded.empty()) return false;
  LogTab(LoadPolicy::UpgradeLog(url));
  nav_.LoadSoon(upgraded, url);
  return true;
}

bool BrowserTab::FromErrorPage(const platform::NavigationRequest& request) const {
  return place_ && FromOwnDocument(request) && Text::ContainsNoCase(state_.PageURL(), "rezuvid_erreur");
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
      LogTab("fichier de la page signalé prêt (blob) sur " + DownloadManager::ShortURL(state_.PageURL()));
      blob_timer_.Start(1, [this] { PullBlob(); });
      break;
    case Command::HttpBack:
      // After the web view has its answer, like every load started from here.
      back_timer_.Start(1, [this] {
        if (web_->CanGoBack())
          web_->GoBack();
        else
          signals_.home.Tell(*this);
      });
      break;
    case Command::HttpOk: {
      std::string value = PageSignals::DecodeComponent(PageSignals::CommandValue(url, "u="));
      // Only for the host whose failure the page tells of, whatever its port.
      auto host = [](const std::string& address) {
        const std::string key = Vault::HostOfURL(address);
        return key.substr(0, key.find(':'));
      };
      if (!FromErrorPage(request) || !Text::StartsWithNoCase(value, "http://") || nav_.ErrorFor().empty() ||
          host(value).empty() || host(value) != host(nav_.ErrorFor()))
        break;
      SitePerms::AllowHttp(Vault::HostOfURL(value));
      nav_.UpgradeRefused();
      nav_.LoadSoon(value, "");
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
  if (state_.Sleeping()) return;
  if (Settings::Privacy().BlockAds && AdShield::HostBlocked(url) &&
      !(!nav_.ExplicitHost().empty() && Text::EqualsNoCase(nav_.ExplicitHost(), Vault::HostOfURL(url)))) {
    CountBlocked();
    committed_ = false;
    web_->Stop();
    return;
  }
  nav_.DocumentBegan();
  has_login_form_ = false;
  reader_active_ = false;
  ++begin_count_;
  // What the view has loaded so far: the ring does not fall back to nothing at the commit.
  state_.BeginLoad(std::lround(std::clamp(web_->Progress(), 0.0, 1.0) * 100));
  state_.ShowAddress(url);
  perms_->ForgetAnswers();
  SitePerms::Apply(*perms_, url);
  signals_.loadState.Tell(*this);
}

void BrowserTab::Event_DocumentProgressChanged(const std::string&, int percent) {
  signals_.progress.Tell(*this, percent);
}

void BrowserTab::Event_DocumentComplete(const std::string& url) {
  if (state_.Sleeping()) return;
  CookieJar::Refresh();
  // The shield installs itself once per page. Its gates are what the
  // ad-blocking setting promises: with it off, pages open windows and save
  // their files as the web view lets them.
  if (Settings::Privacy().BlockAds) web_->RunScript(AdShield::ShieldScript());
  if (!LoggedShield) {
    LoggedShield = true;
    LogTab("script de protection injecté sur " + DownloadManager::ShortURL(url));
  }
  if (!InspectionReady) InspectionReady = WebInspector::EnableFor(this);
  WebInspector::InstallShield(this);
  WebInspector::InstallAutofillWatch(this);
  WebInspector::InstallPerms(this);
  state_.CompleteLoad(url);
  SitePerms::Apply(*perms_, url);
  bool web_page = Text::StartsWithNoCase(url, "http");
  if (web_page) nav_.WebPageComplete();
  notes_.Apply(Web(), url);
  if (!scroll_note_id_.empty()) {
    std::string id;
    for (char c : scroll_note_id_)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
        id += c;
    scroll_note_id_.clear();
    if (!id.empty() && web_page) {
      std::string script = PageNotes::ScrollScript(id);
      web_->RunScriptIn(PageNotes::kScriptWorld, script);
    }
  }
  zoom_level_ = Settings::ZoomForURL(url);
  bool was_pdf = is_pdf_;
  is_pdf_ = DetectPDF(url);
  if (is_pdf_) zoom_level_ = 1.0;
  // The viewer's zoom belongs to the PDF it was set on: every document starts
  // unzoomed there, a page taking its site's zoom below.
  if (web_->Zoom() != 1.0) web_->SetZoom(1.0);
  if (zoom_level_ != 1.0 && !is_pdf_) web_->RunScript("document.body.style.zoom='" + Numbers::Str(zoom_level_) + "';");
  if (is_pdf_ != was_pdf) signals_.pdf.Tell(*this);
  nav_.PageLoaded(state_.PageURL());
  signals_.loaded.Tell(*this);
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
  if (state_.Sleeping()) return;
  if (auto message = PageSignals::ParseTitle(title)) {
    HandleTitleMessage(message->kind, message->payload);
    return;
  }
  // Before the next document is in, the title is still the shown page's.
  if (shown_title_) shown_title_ = title;
  state_.Retitle(title);
  signals_.title.Tell(*this);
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
    LogTab("fichier de la page signalé prêt (blob) sur " + DownloadManager::ShortURL(state_.PageURL()));
    blob_timer_.Start(1, [this] { PullBlob(); });
  } else if (is("capready")) {
    PageCapture::Ready(*capture_, payload);
  }
  // No message moves the address: the engine's own follows the page's history calls.
}

void BrowserTab::Event_URLChanged(const std::string& url) {
  if (state_.Sleeping()) return;
  bool web = Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
  if (!web || Text::EqualsNoCase(url, state_.PageURL())) return;
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || host != Vault::HostOfURL(state_.PageURL())) return;
  state_.ShowAddress(url);
  signals_.address.Tell(*this);
}

void BrowserTab::Event_ShieldMessage(const std::string& text) {
  if (state_.Sleeping()) return;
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
    if (!place_) return nullptr;
    signals_.newTab.Tell(url);
    // A blank page has no site of its own: it is known by the site that opened it.
    if (BrowserTab* opened = place_->CurrentTab(); opened && opened != this && url == "about:blank")
      opened->opener_host_ = Vault::HostOfURL(state_.PageURL());
  } else {
    CountRefused();
    // The more menu offers the refused windows again: the newest 20.
    if (blocked_urls_.size() >= kMaxBlockedURLs) blocked_urls_.erase(blocked_urls_.begin());
    blocked_urls_.push_back(url);
  }
  return nullptr;
}
