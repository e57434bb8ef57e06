#include "tab/tab_navigation.h"

#include <algorithm>
#include <utility>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "core/web_address.h"
#include "platform/certificate.h"
#include "siteperms/site_info.h"
#include "siteperms/site_perms.h"
#include "tab/error_page.h"
#include "tab/typed_address.h"

TabNavigation::TabNavigation(Tab& tab) : tab_(tab) {}

// ---- loads ----

void TabNavigation::Typed(const std::string& typed, bool guessed) {
  typed_ = typed;
  raced_.clear();
  refused_.clear();
  error_for_.clear();
  www_.ForgetWww();
  std::string url = TypedAddress::PreferredURL(typed);
  upgraded_from_.clear();
  fallback_.clear();
  if (std::string upgraded = SitePerms::UpgradeFor(url); !upgraded.empty()) {
    upgraded_from_ = url;
    url = upgraded;
  } else if (guessed && Text::StartsWithNoCase(url, "https://")) {
    // A guessed https that fails is tried once over http, unless HTTPS-only
    // would have upgraded that plain form: then its own page explains.
    const std::string plain = "http://" + url.substr(8);
    if (SitePerms::UpgradeFor(plain).empty())
      fallback_ = plain;
    else
      upgraded_from_ = plain;
  }
  const std::string host = Vault::HostOfURL(url);
  handed_on_.clear();
  target_ = url;
  explicit_host_ = host;
  tab_.Load(url);
  Connecting(Loc::T("Connexion à ") + (host.empty() ? url : host) + "…");
  tab_.LoadBegan(host);
  Watch(url);
  if (TypedAddress::IsBareDomain(url)) {
    race_.ArmCheck(this, url, tab_.Begins());
    if (!tab_.Private()) race_.StartWwwRace(this, url, tab_.Begins());
  }
}

void TabNavigation::Load(const std::string& url) {
  if (tab_.Gone()) return;
  typed_.clear();
  raced_.clear();
  refused_.clear();
  error_for_.clear();
  www_.ForgetWww();
  handed_on_.clear();
  target_ = url;
  tab_.Load(url);
  tab_.LoadBegan(Vault::HostOfURL(url));
  Watch(url);
}

void TabNavigation::LoadSoon(const std::string& https, const std::string& plain) {
  upgraded_from_ = plain;
  soon_ = https;
  soon_timer_.Start(1, [this] {
    std::string url = std::move(soon_);
    soon_.clear();
    if (!url.empty()) Load(url);
  });
}

void TabNavigation::Opened(const std::string& url) {
  if (!url.empty()) explicit_host_ = Vault::HostOfURL(url);
}

std::string TabNavigation::TakeFailed() {
  std::string failed = std::move(error_for_);
  error_for_.clear();
  return failed;
}

namespace {

// The host of an address without its "www.".
std::string Name(const std::string& url) {
  std::string host = ErrorPage::HostOf(url);
  return host.rfind("www.", 0) == 0 ? host.substr(4) : host;
}

}  // namespace

void TabNavigation::Failed(const std::string& url, ErrorPage::Failure failure) {
  if (tab_.Gone()) return;
  if (std::find(handed_on_.begin(), handed_on_.end(), url) != handed_on_.end()) return;
  // A plain address the HTTPS-only upgrade would have taken, had its page been known as the tab's.
  if (std::string https = TakeUpgrade(url); !https.empty()) {
    upgraded_from_ = url;
    Load(https);
    HandedOn(url);
    return;
  }
  if (std::string plain = TakeEngineUpgrade(url); !plain.empty()) upgraded_from_ = plain;
  const platform::CertificateInfo* refused = tab_.RefusedCertificateFor(url);
  if (!refused && failure == ErrorPage::Failure::Certificate && kept_certificate_) refused = &*kept_certificate_;
  if (refused) {
    failure = ErrorPage::Failure::Certificate;
    // The site is there with a bad certificate: its www. form is not what it answers under.
    www_.ForgetWww();
    if (const std::string host = ErrorPage::HostOf(url); !tab_.Private() && host.rfind("www.", 0) != 0)
      Settings::WwwOnlyRemove(host);
  }
  const bool retried = ErrorPage::RetriedElsewhere(failure);
  std::string www = retried ? ErrorPage::WwwRetry(url, www_.WwwTried()) : "";
  if (!www.empty()) {
    www_.TriedWww(url);
    error_for_.clear();
    HandedOn(url);
    tab_.Load(www);
    Watch(www);
    std::string host = ErrorPage::SiteText(url);
    if (auto at = host.find('@'); at != std::string::npos) host = host.substr(at + 1);
    Connecting(Loc::T("Nouvelle tentative avec www.") + host.substr(0, host.find(':')) + "…");
    return;
  }
  if (retried && !fallback_.empty() && Text::StartsWithNoCase(url, "https://") &&
      Vault::HostOfURL(url) == Vault::HostOfURL("https://" + fallback_.substr(7))) {
    const std::string plain = std::move(fallback_);
    fallback_.clear();
    error_for_.clear();
    HandedOn(url);
    target_ = plain;
    tab_.Load(plain);
    Watch(plain);
    Connecting(Loc::T("Connexion à ") + ErrorPage::SiteText(plain) + "…");
    return;
  }
  const bool https_failed = !refused && !upgraded_from_.empty() && Text::StartsWithNoCase(url, "https://");
  // No form of the name the user typed has a server: the page speaks of what was typed, not of the last form tried.
  std::string shown = failure == ErrorPage::Failure::NameNotFound && !https_failed && !typed_.empty() &&
                              Name(typed_) == Name(url)
                          ? typed_
                          : url;
  // The failed upgrade's page speaks of the address asked, in https, not of a form tried after it.
  if (https_failed && Text::StartsWithNoCase(upgraded_from_, "http://")) shown = "https://" + upgraded_from_.substr(7);
  std::string html;
  if (refused) {
    html = ErrorPage::CertificateHtml(url, SiteInfo::Report::Verdict(false, false, refused->faults));
  } else if (https_failed) {
    html = SitePerms::TranslatedHttpErrorPage(Vault::HostOfURL(upgraded_from_), upgraded_from_);
  } else {
    html = ErrorPage::Html(shown, TypedAddress::EngineURL(), failure);
  }
  const std::string page = tab_.WritePage("rezuvid_erreur.html", html);
  if (page.empty()) return;  // no page to show: the tab is left as it was
  error_for_ = shown;
  error_is_certificate_ = refused != nullptr;
  tab_.ShowFailure(page, refused        ? Loc::T("Certificat non valide")
                         : https_failed ? Loc::T("Connexion sécurisée impossible")
                                        : Loc::T("Impossible d'accéder à ce site"));
  connecting_.clear();
  tab_.Status(Loc::T("Impossible d'accéder à ") + ErrorPage::SiteText(shown));
}

void TabNavigation::CertificateRefused(const std::string& url) {
  if (tab_.Gone()) return;
  auto handed = std::find(handed_on_.begin(), handed_on_.end(), url);
  const bool error_shown = error_for_ == url && !error_is_certificate_;
  // Not answered yet: its failure, when it comes, finds the certificate.
  if (handed == handed_on_.end() && !error_shown) return;
  if (handed != handed_on_.end()) handed_on_.erase(handed);
  // Whatever was tried in its place (its www. form, plain http) is dropped,
  // on the next turn: a load started within the engine's report would be lost.
  fallback_.clear();
  www_.ForgetWww();  // never learnt meanwhile
  refused_ = url;
  // Kept: the tab's own copy goes with the next web load's commit.
  if (const platform::CertificateInfo* certificate = tab_.RefusedCertificateFor(url)) kept_certificate_ = *certificate;
  refused_timer_.Start(1, [this] {
    const std::string refused = std::exchange(refused_, "");
    if (!refused.empty()) Failed(refused, ErrorPage::Failure::Certificate);
    kept_certificate_.reset();
  });
}

// ---- what the tab tells ----

void TabNavigation::Connecting(const std::string& text) {
  connecting_ = text;
  tab_.Status(text);
}

void TabNavigation::HandedOn(const std::string& url) {
  if (handed_on_.size() >= kMaxUpgrades) handed_on_.erase(handed_on_.begin());
  handed_on_.push_back(url);
}

void TabNavigation::DocumentBegan() {
  // The page is there: no longer said to be on its way.
  if (!connecting_.empty()) tab_.EndStatus(std::exchange(connecting_, ""));
  handed_on_.clear();  // a later failure is of a load of its own
  typed_.clear();
  target_.clear();
  upgrades_.clear();  // the frames of the page that went
}

void TabNavigation::WebPageComplete() {
  upgraded_from_.clear();
  fallback_.clear();
}

void TabNavigation::PageLoaded(const std::string& url) {
  if (tab_.Gone() || tab_.Private()) return;
  if (!www_.WwwTried().empty()) {
    const std::string bare = WebAddress::RawHost(www_.WwwTried());
    if (!bare.empty() && Text::EqualsNoCase(WebAddress::RawHost(url), "www." + bare)) Settings::WwwOnlyAdd(bare);
  }
  www_.ForgetWww();
}

// ---- the upgrade of navigations let through ----

void TabNavigation::LetThrough(const std::string& plain, const std::string& https) {
  if (upgrades_.size() >= kMaxUpgrades) upgrades_.erase(upgrades_.begin());
  upgrades_.emplace_back(plain, https);
}

std::optional<std::pair<std::string, std::string>> TabNavigation::TakeUpgradeOf(const std::string& url,
                                                                                 bool https) {
  for (auto it = upgrades_.begin(); it != upgrades_.end(); ++it) {
    if ((https ? it->second : it->first) != url) continue;
    std::pair<std::string, std::string> upgrade = std::move(*it);
    upgrades_.erase(it);
    return upgrade;
  }
  return std::nullopt;
}

std::string TabNavigation::TakeUpgrade(const std::string& url) {
  auto upgrade = TakeUpgradeOf(url, false);
  // A host allowed plain HTTP meanwhile stays plain.
  if (!upgrade || SitePerms::UpgradeFor(url).empty()) return "";
  return std::move(upgrade->second);
}

std::string TabNavigation::TakeEngineUpgrade(const std::string& url) {
  auto upgrade = TakeUpgradeOf(url, true);
  return upgrade ? std::move(upgrade->first) : "";
}

// ---- the watchdog ----

void TabNavigation::Watch(const std::string& url) {
  watching_ = true;
  watch_url_ = url;
  watch_begin_ = tab_.Begins();
  watch_timer_.Start(kWatchMs, [this] { CheckWatch(); });
}

void TabNavigation::CheckWatch() {
  if (tab_.Gone() || !watching_) return;
  watching_ = false;
  // A load that ended (an answer saved as a download, a stop) or began a document is let be.
  if (!tab_.Loading() || tab_.Begins() != watch_begin_) return;
  tab_.Stalled(watch_url_);
}

// ---- the race, for this tab alone ----

std::optional<WwwRace::TabState> TabNavigation::RaceTabState(const void* key) {
  if (key != this) return std::nullopt;
  return WwwRace::TabState{tab_.Loading(), tab_.Begins(), www_.WwwTried(), error_for_};
}

void TabNavigation::RaceGiveUp(const void* key, const std::string& url) {
  if (key != this) return;
  Failed(url);
  raced_ = url;
  raced_begins_ = tab_.Begins();
}

void TabNavigation::RaceCertificateRefused(const void* key, const std::string& url) {
  // Only while the tab is still on the www. form the race put in the address's place.
  if (key != this || raced_.empty() || !Text::EqualsNoCase(raced_, url)) return;
  if (tab_.Begins() > raced_begins_ + 1) return;  // the user has gone on from the www. page since
  // Its own load tells the engine's refusal, and the certificate's page follows.
  Load(url);
}
