#include "updater/updater.h"

#include <optional>

#include "core/loc.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/settings_updates.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "platform/launcher.h"
#include "platform/loop.h"
#include "updater/update_config.h"
#include "updater/update_manifest.h"
#include "updater/update_package.h"
#include "updater/updater_state.h"

namespace Updater {

std::string NewVersion;
std::string NewDate;
std::vector<std::string> NewNotes;
std::string ErrText;
double SpeedBps = 0;

namespace state {

Fields& S() {
  static Fields fields;
  return fields;
}

double Now() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

const Install& TheInstall() { return CurrentInstall(); }

void CloseArchive() { S().ArchiveFd.reset(); }

}  // namespace state

using state::S;
namespace fs = std::filesystem;

namespace {

constexpr int kWatchdogMs = 25000;
constexpr int kRequestSeconds = 60;

std::function<void()> g_open_window;
std::optional<std::string> g_url;
std::optional<std::string> g_key;

std::string FeedURL() { return g_url ? *g_url : kUpdateURL; }
std::string FeedKey() { return g_key ? *g_key : kUpdateKey; }

bool URLConfigured(const std::string& url) {
  // Before a server is set the address is empty, or still names the example host.
  return Text::StartsWithNoCase(url, "https://") && !Text::ContainsNoCase(url, "example.invalid");
}

std::string TickQuery() {
  return std::to_string(platform::MonotonicMicros() * 60 / 1000000);
}

void Alert2(const char* first, const char* second) {
  platform::dialogs::Alert(Loc::T(first) + "\n\n" + Loc::T(second));
}

void GotContent(const std::string& kind, std::int64_t token, int status, const std::string& content);
void GotError(std::int64_t token, const platform::HttpError& error);

void Send(const std::string& kind, const std::string& url, std::size_t limit) {
  platform::HttpRequest request;
  request.url = url;
  request.headers = {{"Cache-Control", "no-cache"}};
  request.timeout_seconds = kRequestSeconds;
  request.max_memory_bytes = limit;
  request.use_cookies = false;
  const std::int64_t token = S().Token;
  platform::HttpHandlers handlers;
  handlers.on_complete = [kind, token](const platform::HttpResult& result) {
    GotContent(kind, token, result.status, result.body);
  };
  handlers.on_error = [token](const platform::HttpError& error) { GotError(token, error); };
  if (S().Fetch) S().Fetch->Cancel();
  S().FetchKind = kind;
  S().Fetch = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

void CheckTimeout() {
  if (S().TimeoutToken != S().Token || !S().Busy || !S().Fetch || !S().Fetch->Active()) return;
  S().Fetch->Cancel();
  Fail(Loc::T("Le serveur de mises à jour ne répond pas. Réessayez plus tard."), false);
}

void ProcessManifest() {
  Settings::Updates().LastUpdateCheck = platform::WallSeconds();
  Settings::Save();
  const ManifestReading reading = ReadManifest(S().ManifestText);
  if (!reading.ok) {
    Fail(Loc::T(reading.error), false);
    return;
  }
  const Manifest& m = reading.manifest;
  NewVersion = m.version;
  S().NewURL = m.url;
  S().NewSHA = m.sha256;
  NewDate = m.date;
  S().PageURL = m.page;
  S().NewSize = m.size;
  NewNotes = m.notes;
  S().Busy = false;
  if (!VersionNewer(NewVersion, Product::kVersion)) {
    if (S().ManualCheck) {
      SetStage(kUpToDate);
      OpenWindow();
    }
    return;
  }
  if (!S().ManualCheck && Text::EqualsNoCase(NewVersion, Settings::Updates().SkippedVersion)) return;
  SetStage(kOffer);
  OpenWindow();
}

void GotContent(const std::string& kind, std::int64_t token, int status, const std::string& content) {
  if (token != S().Token) return;
  if (status < 200 || status > 299) {
    Fail(Loc::T("Le serveur de mises à jour a répondu avec l'erreur ") + std::to_string(status) + ".", false);
    return;
  }
  if (kind == "manifest") {
    S().ManifestText = content;
    if (!KeyOK(FeedKey())) {
      Fail(Loc::T("La clé de signature des mises à jour n'est pas configurée : la mise à jour est refusée."), false);
      return;
    }
    Send("sig", FeedURL() + ".sig?t=" + TickQuery(), kMaxSignatureBytes);
    return;
  }
  if (VerifySignature(FeedKey(), S().ManifestText, content)) {
    ProcessManifest();
  } else {
    Fail(Loc::T("La signature de l'annonce de mise à jour n'est pas valide : elle est ignorée par sécurité."), false);
  }
}

void GotError(std::int64_t token, const platform::HttpError& error) {
  if (token != S().Token) return;
  if (error.too_large) {
    Fail(Loc::T("L'annonce de mise à jour est trop volumineuse : elle est refusée."), false);
    return;
  }
  Fail(Loc::T("Impossible de joindre le serveur de mises à jour (") + error.message + ").", false);
}

}  // namespace

bool Busy() { return S().Busy; }

void AutoCheckIfDue() {
  if (!Settings::Updates().AutoUpdate) return;
  if (platform::WallSeconds() - Settings::Updates().LastUpdateCheck < 10800) return;
  Check(false);
}

void Check(bool manual) {
  if (S().Busy) {
    if (!manual) return;
    // A silent check under way becomes this manual one, so that its outcome shows.
    if (!S().ManualCheck && S().Stage != kDownloading && S().Stage != kPreparing) {
      S().ManualCheck = true;
      SetStage(kChecking);
    }
    OpenWindow();
    return;
  }
  const Install& install = state::TheInstall();
  if (install.kind != InstallKind::UserLocal) {
    // A package manager, Flatpak, snap or a new build updates this copy, never we.
    if (manual) {
      if (install.kind == InstallKind::BuildTree)
        Alert2("Cette copie de Dorv Web a été compilée sur place : une nouvelle compilation la met à jour.",
               "Seule une installation faite avec scripts/install-user se met à jour d'elle-même.");
      else
        Alert2("Cette copie de Dorv Web est installée par le système : son gestionnaire de paquets la met à jour.",
               "Seule une installation faite avec scripts/install-user se met à jour d'elle-même.");
    }
    return;
  }
  if (!URLConfigured(FeedURL())) {
    if (manual)
      Alert2("L'adresse des mises à jour n'est pas encore configurée.",
             "Renseignez la constante kUpdateURL dans l'objet App (adresse https:// du fichier update.json).");
    return;
  }
  if (!KeyOK(FeedKey())) {
    if (manual)
      Alert2("La clé de signature des mises à jour n'est pas configurée.",
             "Renseignez la constante kUpdateKey dans l'objet App : sans elle, Dorv Web refuse d'installer une "
             "mise à jour.");
    return;
  }
  S().ManualCheck = manual;
  S().Busy = true;
  ++S().Token;
  ErrText.clear();
  if (manual) {
    SetStage(kChecking);
    OpenWindow();
  }
  Send("manifest", FeedURL() + "?t=" + TickQuery(), kMaxManifestBytes);
  S().TimeoutToken = S().Token;
  platform::CallLater(kWatchdogMs, [] { CheckTimeout(); });
}

void Fail(const std::string& message, bool retry_download) {
  if (!S().Busy) return;
  S().Busy = false;
  state::CloseArchive();
  // What was received is of no use, unless a retry resumes it.
  if (S().Stage == kDownloading || S().Stage == kPreparing)
    state::ClearWork(retry_download && !S().ResumeURL.empty() && S().Stage == kDownloading);
  Settings::Updates().LastUpdateCheck = platform::WallSeconds();
  Settings::Save();
  if (S().ManualCheck || S().Stage == kDownloading || S().Stage == kPreparing) {
    ErrText = message;
    S().RetryDownload = retry_download;
    SetStage(kFailed);
    OpenWindow();
  }
}

int CurrentStage() { return S().Stage; }

void SetStage(int stage) { S().Stage = stage; }

bool OpensUnasked() { return !S().ManualCheck; }

void OpenWindow() {
  S().WindowOpen = true;
  if (g_open_window) g_open_window();
}

void WindowClosed() {
  S().WindowOpen = false;
  if (S().Stage == kDownloading) CancelDownload();
}

double Percent() {
  if (S().Total < 1) return 0;
  return std::min(1.0, static_cast<double>(S().Received) / static_cast<double>(S().Total));
}

std::int64_t ReceivedBytes() { return S().Received; }
std::int64_t TotalBytes() { return S().Total; }

int StepState(int index) {
  if (index < 0 || index >= static_cast<int>(S().Steps.size())) return 0;
  return S().Steps[static_cast<std::size_t>(index)];
}

bool HasPage() { return Text::StartsWithNoCase(S().PageURL, "https://"); }

void OpenDownloadPage() {
  if (HasPage()) platform::OpenWithDefaultHandler(S().PageURL);
}

void RevealDownloaded() {
  if (!S().ReadyApp.empty()) platform::ShowFolder(S().ReadyApp);
}

void SkipThisVersion() {
  Settings::Updates().SkippedVersion = NewVersion;
  Settings::Save();
}

void Retry() {
  const bool download = S().RetryDownload && !S().NewURL.empty();
  S().Busy = false;
  if (download)
    StartDownload();
  else
    Check(true);
}

int InstallMode() { return S().ReadyMode; }

void SetWindowOpener(std::function<void()> open) { g_open_window = std::move(open); }

namespace testing {

void Configure(const std::string& url, const std::string& key_hex) {
  g_url = url;
  g_key = key_hex;
}

void Reset() {
  if (S().Fetch) S().Fetch->Cancel();
  if (S().Download) S().Download->Cancel();
  S() = state::Fields{};
  NewVersion.clear();
  NewDate.clear();
  NewNotes.clear();
  ErrText.clear();
  SpeedBps = 0;
  g_url.reset();
  g_key.reset();
  SetRelaunchHook(nullptr);
  SetPackageBound(0);
}

bool ManualCheck() { return S().ManualCheck; }
void SetManualCheck(bool manual) { S().ManualCheck = manual; }

void SetProgress(std::int64_t received, std::int64_t total, const std::vector<int>& steps) {
  S().Received = received;
  S().Total = total;
  S().Steps = steps;
}

void SetPage(const std::string& url) { S().PageURL = url; }

void SetPackage(const std::string& url, std::int64_t size) {
  S().NewURL = url;
  S().NewSize = size;
}

}  // namespace testing

}  // namespace Updater
