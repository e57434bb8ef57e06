// The tab's side of downloads: the guarded start with its cookie preflight,
// the link probe and what each answer does, and the pull of a file that the
// page made itself.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "downloads/page_made_file.h"
#include "pageservices/cookie_jar.h"
#include "platform/crypto.h"
#include "privacy/ad_shield.h"
#include "tab/browser_tab.h"

namespace {

constexpr std::int64_t kSlice = 600000;          // Base64 characters per script answer
constexpr std::int64_t kMaxBase64 = 270000000;   // about 202 million bytes
constexpr double kPullSpacingMicros = 3000000;   // from the end of one pull to the next
constexpr std::size_t kLoggedDescription = 120;

const char* const kClearPage = "window.__dorvDL=null;";
const char* const kDescribe =
    "(function(){var d=window.__dorvDL;if(!d||typeof d.data!=='string'||typeof d.name!=='string'||"
    "typeof d.mime!=='string')return '';return d.name.replace(/\\|/g,'-')+'|'+d.mime.replace(/\\|/g,'-')+'|'+"
    "d.data.length;})()";

}  // namespace

// ---- cookies ----

std::string BrowserTab::CookiesFor(const std::string& url) {
  if (!place_ || place_->PrivateWindow()) return "";
  if (!Text::StartsWithNoCase(url, "https://")) return "";
  std::string host = url.substr(8);
  host = host.substr(0, host.find_first_of("/?#\\"));
  if (host.find('@') != std::string::npos) return "";
  std::string site = CookieJar::SiteOf(state_.PageURL());
  if (site.empty() || !Text::EqualsNoCase(CookieJar::SiteOf(url), site)) return "";
  return CookieJar::HeaderFor(url);
}

std::string BrowserTab::PDFCookies() { return CookiesFor(state_.PageURL()); }

void BrowserTab::DownloadCurrentPDF() {
  if (!is_pdf_ || !Text::StartsWithNoCase(state_.PageURL(), "http")) return;
  StartGuarded(state_.PageURL(), true, "", false);
}

// ---- probes and downloads ----

void BrowserTab::StartProbe(const std::string& url, bool from_watchdog) {
  StartGuarded(url, false, "", from_watchdog);
}

void BrowserTab::StartGuarded(const std::string& url, bool for_download, const std::string& suggested_name,
                              bool from_watchdog) {
  if (CookiesFor(url).empty()) {
    LaunchChecked(url, for_download, suggested_name, from_watchdog, "");
    return;
  }
  // Cookies go along only when a request without them shows no redirect.
  auto probe = std::make_unique<LinkProbe>();
  probe->Owner = this;
  probe->TargetURL = url;
  probe->Preflight = true;
  probe->ForDownload = for_download;
  probe->SuggestedName = suggested_name;
  probe->FromWatchdog = from_watchdog;
  ActivePreflight = std::move(probe);  // an earlier preflight is dropped unheard
  signals_.status.Tell(Loc::T("Vérification de ") + url + "…");
  ActivePreflight->Start();
}

void BrowserTab::PreflightFinished(LinkProbe* probe, const std::string& final_url, bool answered) {
  if (!probe || probe != ActivePreflight.get()) return;
  std::unique_ptr<LinkProbe> done = std::move(ActivePreflight);  // lives to the end of this answer
  const std::string target = done->TargetURL;
  std::string cookies;
  if (answered && !final_url.empty() && Text::EqualsNoCase(final_url, target)) cookies = CookiesFor(target);
  if (cookies.empty())
    LogTab("cookies non joints (redirection ou vérification impossible) : " + DownloadManager::ShortURL(target));
  LaunchChecked(target, done->ForDownload, done->SuggestedName, done->FromWatchdog, cookies);
}

void BrowserTab::LaunchChecked(const std::string& url, bool for_download, const std::string& suggested_name,
                               bool from_watchdog, const std::string& cookie_header) {
  if (for_download) {
    DownloadManager::Start(url, suggested_name, cookie_header, nullptr, PrivateWindow());
    return;
  }
  auto probe = std::make_unique<LinkProbe>();
  probe->Owner = this;
  probe->TargetURL = url;
  probe->CookieHeader = cookie_header;
  probe->FromWatchdog = from_watchdog;
  ActiveProbe = std::move(probe);  // an earlier probe is dropped unheard
  signals_.status.Tell(Loc::T("Vérification de ") + url + "…");
  ActiveProbe->Start();
}

void BrowserTab::ProbeFinished(LinkProbe* probe, bool is_download, const std::string& suggested_name,
                               bool answered) {
  if (!probe || probe != ActiveProbe.get()) return;
  std::unique_ptr<LinkProbe> done = std::move(ActiveProbe);  // lives to the end of this answer
  const std::string target = done->TargetURL;
  if (answered && is_download) {
    DownloadManager::Start(target, suggested_name, done->CookieHeader, nullptr, PrivateWindow());
    LoadTakenAsDownload();
  } else if (answered) {
    bool known = std::any_of(CheckedPages.begin(), CheckedPages.end(),
                             [&](const std::string& page) { return Text::EqualsNoCase(page, target); });
    if (!known) CheckedPages.push_back(target);
    allow_url_ = target;
    Web().LoadURL(target);
  } else if (place_) {
    nav_.Failed(target);
  }
}

// An answer the web view saves: the same guard as a link to a file. The
// transfer is the page's own request, taken over as it is, never sent again.
void BrowserTab::LoadTakenAsDownload() {
  state_.EndLoad();
  const bool retitled = shown_title_.has_value();
  if (retitled) state_.Retitle(*std::exchange(shown_title_, std::nullopt));
  signals_.loadState.Tell(*this);
  if (retitled) signals_.title.Tell(*this);
}

void BrowserTab::Event_DownloadResponse(const platform::DownloadRequest& request) {
  const std::string& url = request.url;
  const bool page_made = Text::StartsWithNoCase(url, "blob:") || Text::StartsWithNoCase(url, "data:");
  if (page_made) return SavePageMade(request);
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return;
  // The load became this answer, taken or refused: nothing more comes of it.
  if (state_.IsLoading()) LoadTakenAsDownload();
  LogTab("réponse à enregistrer : " + DownloadManager::ShortURL(url) + " ; geste récent : " +
         (AdShield::RecentInput(10) ? "oui" : "non"));
  // A link the policy let load as a download passed its guard already.
  const std::string asked = request.request_url.empty() ? url : request.request_url;
  const bool passed = !PolicyDownload.empty() && Text::EqualsNoCase(PolicyDownload, asked);
  PolicyDownload.clear();
  // The address the tab was asked to load is the user's own; anything else needs a press in the page.
  const bool asked_for = Text::EqualsNoCase(nav_.Target(), asked);
  if (!passed && !asked_for && !PageGesture(10)) {
    LogTab("téléchargement refusé (aucun geste récent) : " + DownloadManager::ShortURL(url));
    CountBlocked();
    return;
  }
  if (!passed && place_ && !place_->AllowDownloadBurst()) {
    LogTab("téléchargement retenu (trop de téléchargements en peu de temps) : " +
           DownloadManager::ShortURL(url));
    CountBlocked();
    return;
  }
  if (!request.download) {
    StartGuarded(url, true, request.suggested_name, false);
    return;
  }
  // Cookies for a later resume: the page's, when no redirect was seen.
  std::string cookies = Text::EqualsNoCase(asked, url) ? CookiesFor(url) : "";
  DownloadManager::Start(asked, request.suggested_name, cookies, request.download, PrivateWindow());
}

// A file the page made ("blob:", "data:"): the same gesture rule, then saved
// whole under the link's name.
void BrowserTab::SavePageMade(const platform::DownloadRequest& request) {
  if (!UserGesture(10)) {
    LogTab("fichier de la page refusé : aucun geste récent de l'utilisateur");
    CountBlocked();
    return;
  }
  if (!request.download) return;
  const bool is_private = PrivateWindow();
  PageMadeFile::Save(request.download, request.suggested_name, is_private ? "" : state_.PageURL(),
                 [is_private](std::int64_t bytes) {
                   if (!is_private) DownloadManager::Log("octets reçus : " + Numbers::Str(bytes));
                 });
}

// ---- the pull of a page-made file ----

bool BrowserTab::PullCurrent(std::uint64_t pull, std::int64_t begin) const {
  return pull != 0 && pull == pull_ && begin == begin_count_;
}

void BrowserTab::PullBlob() {
  if (!place_) return;
  double now = static_cast<double>(platform::MonotonicMicros());
  if (LastBlobPull > 0 && now - LastBlobPull < kPullSpacingMicros) {
    web_->RunScript(kClearPage);
    return;
  }
  if (!UserGesture(10)) {
    LogTab("fichier de la page refusé : aucun geste récent de l'utilisateur");
    web_->RunScript(kClearPage);
    return;
  }
  // A newer signal starts afresh; the older pull stops at its next answer.
  const std::uint64_t pull = pull_ = ++pull_serial_;
  const std::int64_t begin = begin_count_;
  pull_bytes_.clear();
  web_->RunScript(kDescribe, [this, pull, begin](const platform::ScriptResult& r) {
    if (!PullCurrent(pull, begin)) return;
    if (!r.ok) return EndPull(pull, false);
    const std::string& description = r.text;
    LogTab("récupération du fichier : " + Text::LeftChars(description, kLoggedDescription));
    std::vector<std::string> parts = Text::Split(description, '|');
    if (parts.size() < 3) return EndPull(pull, false);
    std::int64_t count = Numbers::WholePart64(Numbers::Val(parts.back()));
    if (count < 1) return EndPull(pull, false);
    if (count > kMaxBase64) return EndPull(pull, true);
    pull_name_ = parts[0];
    pull_mime_ = parts[1];
    pull_count_ = count;
    PullSlice(pull, begin, 0);
  });
}

void BrowserTab::PullSlice(std::uint64_t pull, std::int64_t begin, std::int64_t offset) {
  if (offset >= pull_count_) {
    // Every slice is in.
    web_->RunScript(kClearPage);
    LastBlobPull = static_cast<double>(platform::MonotonicMicros());
    std::string bytes = std::move(pull_bytes_);
    std::string name = std::move(pull_name_), mime = std::move(pull_mime_);
    EndPull(pull, false);
    LogTab("octets reçus : " + Numbers::Str(static_cast<std::int64_t>(bytes.size())));
    DownloadManager::SaveBytes(name, mime, bytes, PrivateWindow() ? "" : state_.PageURL());
    return;
  }
  const std::string script =
      "window.__dorvDL.data.substr(" + Numbers::Str(offset) + "," + Numbers::Str(kSlice) + ")";
  web_->RunScript(script, [this, pull, begin, offset](const platform::ScriptResult& r) {
    if (!PullCurrent(pull, begin)) return;
    if (!r.ok) return EndPull(pull, false);
    const std::string& slice = r.text;
    if (slice.empty()) return PullSlice(pull, begin, pull_count_);  // the end, early
    auto size = static_cast<std::int64_t>(slice.size());
    if (size > kSlice || offset + size > pull_count_) return EndPull(pull, true);
    std::optional<std::string> bytes = platform::crypto::Base64Decode(slice);
    if (!bytes) return EndPull(pull, false);
    pull_bytes_ += *bytes;
    PullSlice(pull, begin, offset + kSlice);
  });
}

void BrowserTab::EndPull(std::uint64_t pull, bool clear_page) {
  if (pull != pull_) return;
  pull_ = 0;
  pull_bytes_.clear();
  pull_bytes_.shrink_to_fit();
  pull_name_.clear();
  pull_mime_.clear();
  pull_count_ = 0;
  if (clear_page) web_->RunScript(kClearPage);
}
