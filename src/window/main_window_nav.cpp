// The main window's road from a typed text to a load in a tab: normalising,
// search, the www. preference, the HTTPS-only upgrade, the load watchdog, the
// bare-domain check and race, and the error page with its www. retry.
#include <algorithm>
#include <utility>
#include <vector>

#include "addressbar/address_bar.h"
#include "core/history_store.h"
#include "core/host_key.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/setting_values.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "core/web_address.h"
#include "platform/crypto.h"
#include "siteperms/site_info.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"
#include "tab/external_link.h"
#include "tab/typed_address.h"
#include "tabs/tab_overview.h"
#include "window/error_page.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

constexpr std::size_t kHistoryScan = 2000;

}  // namespace

// ---- text to address ----

std::string MainWindow::EngineURL() {
  const std::string& name = Settings::Current().EngineName;
  if (Text::EqualsNoCase(name, "Google")) return "https://www.google.com/search";
  if (Text::EqualsNoCase(name, "DuckDuckGo")) return "https://duckduckgo.com/";
  if (Text::EqualsNoCase(name, "Ecosia")) return "https://www.ecosia.org/search";
  return "https://www.bing.com/search";
}

namespace {

// The address for a typed text, and whether its "https://" was a guess: the
// user wrote no scheme before a host that is not local.
std::pair<std::string, bool> Normalize(const std::string& input) {
  std::string text = Text::Trim(input);
  if (text.empty()) return {"", false};
  for (const char* scheme : {"http://", "https://", "file:", "about:"})
    if (Text::StartsWithNoCase(text, scheme)) return {text, false};
  if (!TypedAddress::HostLike(text))
    return {MainWindow::EngineURL() + "?q=" + platform::crypto::UrlEncode(text), false};
  TypedAddress::Address address = TypedAddress::WithScheme(text);
  return {address.url, address.guessed};
}

}  // namespace

std::string MainWindow::NormalizeURL(const std::string& input) { return Normalize(input).first; }

void MainWindow::NavigateTo(const std::string& input) {
  parts_->Address().HideSuggest();
  std::string text = Text::Trim(input);
  if (ExternalLink::LooksLikeEmail(text)) text = "mailto:" + text;
  if (ExternalLink::IsExternal(text)) {
    if (ExternalLink::OpenLink(text)) {
      parts_->Address().EndEditing();
      RefreshUI();
    }
    return;
  }
  auto [url, guessed] = Normalize(text);
  if (url.empty()) return;
  parts_->Overview().Hide();  // a load closes the tab overview
  ShowStatus(Loc::T("Ouverture de ") + url + "…");
  // One deferred load: a second text within 10 ms replaces the first.
  nav_.Defer(url, guessed);
}

void MainWindow::DoPendingNavigation() {
  if (IsClosing()) return;
  auto [url, guessed] = nav_.TakePending();
  if (url.empty()) return;
  BrowserTab* tab = CurrentTab();
  if (!tab) {
    NewTab(url);
    return;
  }
  tab->Web().GrabFocus();
  parts_->Address().EndEditing();
  tab->ErrorForURL.clear();
  tab->WwwTried.clear();
  url = PreferredURL(url);
  tab->HttpsUpgradedFrom.clear();
  tab->HttpFallback.clear();
  if (std::string upgraded = SitePerms::UpgradeFor(url); !upgraded.empty()) {
    tab->HttpsUpgradedFrom = url;
    url = upgraded;
  } else if (guessed && Text::StartsWithNoCase(url, "https://")) {
    // A guessed https that fails is tried once over http, unless HTTPS-only
    // would have upgraded that plain form: then its own page explains.
    const std::string plain = "http://" + url.substr(8);
    if (SitePerms::UpgradeFor(plain).empty())
      tab->HttpFallback = plain;
    else
      tab->HttpsUpgradedFrom = plain;
  }
  std::string host = Vault::HostOfURL(url);
  tab->TargetURL = url;
  tab->ExplicitHost = host;
  tab->LoadURL(url);
  tab->IsLoading = true;
  tab->Progress = 0;
  if (!host.empty()) tab->PageTitle = host;
  ShowStatus(Loc::T("Connexion à ") + (host.empty() ? url : host) + "…");
  TabStateChanged(tab);
  nav_.Watch(tab, url, tab->BeginCount);
  if (IsBareDomain(url)) {
    nav_.Race().ArmCheck(tab, url, tab->BeginCount);
    if (!IsPrivate) nav_.Race().StartWwwRace(tab, url, tab->BeginCount);
  }
}

void MainWindow::LoadWithWatch(BrowserTab* tab, const std::string& url) {
  if (IsClosing() || !HasTab(tab)) return;
  tab->ErrorForURL.clear();
  tab->WwwTried.clear();
  tab->TargetURL = url;
  tab->LoadURL(url);
  tab->IsLoading = true;
  tab->Progress = 0;
  if (std::string host = Vault::HostOfURL(url); !host.empty()) tab->PageTitle = host;
  TabStateChanged(tab);
  nav_.Watch(tab, url, tab->BeginCount);
}

void MainWindow::LoadStalled(const void* tab, const std::string& url) {
  if (BrowserTab* t = TabOf(tab)) t->StartProbe(url, true);
}

void MainWindow::GoHome() {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;
  // A home address stored without a scheme loads as the address field would load it.
  std::string home = TypedAddress::HomePage(Settings::Current().HomeURL);
  if (home.empty())
    ShowNewTabPage(tab);
  else
    tab->LoadURL(home);
}

// ---- the www. form ----

std::string MainWindow::WwwVariant(const std::string& url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  return url.substr(0, scheme + 3) + "www." + url.substr(scheme + 3);
}

bool MainWindow::IsBareDomain(const std::string& url) {
  std::string lower = Text::Lower(url);
  std::size_t start;
  if (lower.rfind("https://", 0) == 0)
    start = 8;
  else if (lower.rfind("http://", 0) == 0)
    start = 7;
  else
    return false;
  std::string host = lower.substr(start);
  host = host.substr(0, host.find_first_of("/?#\\"));
  if (host.find_first_of("@:") != std::string::npos) return false;
  std::vector<std::string> labels = Text::Split(host, '.');
  if (labels.size() == 2) {
    const std::string &first = labels[0], &second = labels[1];
    if (first.empty() || second.empty() || first == "www" || first.find("localhost") != std::string::npos)
      return false;
    return !(Numbers::Val(second) > 0 || second == "0");
  }
  if (labels.size() == 3) {
    static const char* const kSecondLevel[] = {"co", "com", "org", "net", "gov", "ac", "edu"};
    if (labels[0].empty() || labels[0] == "www") return false;
    for (const char* part : kSecondLevel)
      if (labels[1] == part) return true;
  }
  return false;
}

std::string MainWindow::PreferredURL(const std::string& url) {
  if (!IsBareDomain(url)) return url;
  std::string host = WebAddress::RawHost(url);
  if (host.empty()) return url;
  if (Settings::WwwOnlyHas(host)) return WwwVariant(url);
  const std::string www = "www." + host;
  bool www_seen = false;
  std::size_t n = std::min(Settings::History().URLs().size(), kHistoryScan);
  for (std::size_t i = 0; i < n; ++i) {
    std::string seen = WebAddress::RawHost(Settings::History().URLs()[i]);
    if (seen == host) return url;  // the bare form was visited
    if (seen == www) www_seen = true;
  }
  return www_seen ? WwwVariant(url) : url;
}

BrowserTab* MainWindow::TabOf(const void* tab) const {
  for (const auto& t : tabs_)
    if (t.get() == tab) return t.get();
  return nullptr;
}

BrowserTab* MainWindow::TabById(std::uint64_t id) const {
  for (const auto& t : tabs_)
    if (t->Id == id) return t.get();
  return nullptr;
}

MainWindow* MainWindow::OpenById(int id) {
  auto* window = dynamic_cast<MainWindow*>(MainWindows::ById(id));
  return window && !window->WindowClosed ? window : nullptr;
}

std::optional<WwwRace::TabState> MainWindow::RaceTabState(const void* key) {
  BrowserTab* tab = TabOf(key);
  if (!tab) return std::nullopt;
  return WwwRace::TabState{tab->IsLoading, tab->BeginCount, tab->WwwTried, tab->ErrorForURL};
}

void MainWindow::RaceGiveUp(const void* tab, const std::string& url) {
  if (BrowserTab* t = TabOf(tab)) ShowErrorPage(t, url);
}

// ---- the error page ----

void MainWindow::ShowErrorPage(BrowserTab* tab, const std::string& url) {
  if (IsClosing() || !HasTab(tab)) return;
  const bool current = tab == CurrentTab();
  // A plain address the HTTPS-only upgrade would have taken, had its page been known as the tab's.
  if (std::string https = tab->TakeUpgrade(url); !https.empty()) {
    tab->HttpsUpgradedFrom = url;
    LoadWithWatch(tab, https);
    return;
  }
  if (std::string plain = tab->TakeEngineUpgrade(url); !plain.empty()) tab->HttpsUpgradedFrom = plain;
  const platform::CertificateInfo* refused = tab->RefusedCertificateFor(url);
  const bool retried = ErrorPage::RetriedElsewhere(refused ? ErrorPage::Failure::Certificate
                                                           : ErrorPage::Failure::NoAnswer);
  std::string www = retried ? ErrorPage::WwwRetry(url, tab->WwwTried) : "";
  if (!www.empty()) {
    tab->WwwTried = url;
    tab->ErrorForURL.clear();
    tab->LoadURL(www);
    nav_.Watch(tab, www, tab->BeginCount);
    if (current) {
      std::string host = ErrorPage::SiteText(url);
      if (auto at = host.find('@'); at != std::string::npos) host = host.substr(at + 1);
      ShowStatus(Loc::T("Nouvelle tentative avec www.") + host.substr(0, host.find(':')) + "…");
    }
    return;
  }
  if (retried && !tab->HttpFallback.empty() && Text::StartsWithNoCase(url, "https://") &&
      Vault::HostOfURL(url) == Vault::HostOfURL("https://" + tab->HttpFallback.substr(7))) {
    const std::string plain = std::move(tab->HttpFallback);
    tab->HttpFallback.clear();
    tab->ErrorForURL.clear();
    tab->TargetURL = plain;
    tab->LoadURL(plain);
    nav_.Watch(tab, plain, tab->BeginCount);
    if (current) ShowStatus(Loc::T("Connexion à ") + ErrorPage::SiteText(plain) + "…");
    return;
  }
  const bool https_failed =
      !refused && !tab->HttpsUpgradedFrom.empty() && Text::StartsWithNoCase(url, "https://");
  std::string html;
  if (refused) {
    html = ErrorPage::CertificateHtml(url, SiteInfo::Report::Verdict(false, false, refused->faults));
  } else if (https_failed) {
    const std::string& plain = tab->HttpsUpgradedFrom;
    html = SitePerms::TranslatedHttpErrorPage(Vault::HostOfURL(plain), plain);
  } else {
    html = ErrorPage::Html(url, EngineURL());
  }
  std::string page = WriteTranslatedPage("rezuvid_erreur.html", html);
  if (page.empty()) return;  // no page to show: the tab is left as it was
  tab->Web().Stop();
  tab->IsLoading = false;
  tab->ErrorForURL = url;
  tab->PageTitle = refused        ? Loc::T("Certificat non valide")
                   : https_failed ? Loc::T("Connexion sécurisée impossible")
                                  : Loc::T("Impossible d'accéder à ce site");
  tab->LoadURL(page);
  if (current) ShowStatus(Loc::T("Impossible d'accéder à ") + ErrorPage::SiteText(url));
}
