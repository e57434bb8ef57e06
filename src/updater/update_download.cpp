// The download of the update package into the install root's private work
// folder, over the process's HTTP session. A cut transfer is resumed by the
// next attempt when the server still has the same file (Range with If-Range,
// a 206 whose Content-Range starts where the partial file ends); anything
// else starts over. Nothing past the announced size is accepted.
#include <sys/stat.h>

#include <system_error>

#include "core/loc.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "updater/updater.h"
#include "updater/updater_state.h"

namespace Updater {

namespace fs = std::filesystem;
using state::S;

namespace {

constexpr char kArchiveName[] = "mise-a-jour.zip";

// Without an announced size nothing longer than this is taken.
constexpr std::int64_t kMaxPackageBytes = 1ll << 30;

std::int64_t g_max_package_bytes = kMaxPackageBytes;

std::int64_t SizeBound() { return S().NewSize > 0 ? S().NewSize : g_max_package_bytes; }

std::int64_t FileSize(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

void FailDownload(const std::string& detail) {
  Fail(Loc::T("Le téléchargement a échoué : ") + detail, true);
}

void FailOversize() {
  // Downloading it again would give the same: a check starts afresh instead.
  S().ResumeURL.clear();
  S().ResumeValidator.clear();
  Fail(S().NewSize > 0 ? Loc::T("Le fichier de mise à jour dépasse la taille annoncée : il est refusé.")
                       : Loc::T("Le fichier de mise à jour dépasse la taille permise : il est refusé."),
       false);
}

bool Current(std::int64_t token) { return token == S().Token && S().Busy && S().Stage == kDownloading; }

void Transfer(std::int64_t offset);

void OnHeaders(std::int64_t token, std::int64_t offset, const platform::HttpResponseHead& head) {
  if (!Current(token)) return;
  if (head.status < 200 || head.status > 299) return;  // reported at completion
  std::string validator = head.headers.Get("ETag").value_or("");
  if (validator.empty() || Text::StartsWithNoCase(validator, "W/"))
    validator = head.headers.Get("Last-Modified").value_or("");
  S().ResumeURL = S().NewURL;
  S().ResumeValidator = validator;
  std::int64_t start = 0;
  if (offset > 0 && head.status == 206) {
    const platform::ContentRange range = platform::ParseContentRange(head.headers.Get("Content-Range").value_or(""));
    if (range.first != offset) {
      // Not the part asked for: the whole file again.
      S().Download->Cancel();
      Transfer(0);
      return;
    }
    start = offset;
  }
  if (head.content_length >= 0 && start + head.content_length > SizeBound()) {
    S().Download->Cancel();
    FailOversize();
  }
}

void OnProgress(std::int64_t token, std::int64_t base, std::int64_t received) {
  if (!Current(token)) return;
  if (base + received > SizeBound()) {
    S().Download->Cancel();
    FailOversize();
  }
}

void OnComplete(std::int64_t token, const platform::HttpResult& result) {
  if (!Current(token)) return;
  if (result.status < 200 || result.status > 299) {
    S().ResumeURL.clear();
    FailDownload("HTTP " + std::to_string(result.status));
    return;
  }
  const std::int64_t size = FileSize(S().DownloadPath);
  if (size > SizeBound()) {
    FailOversize();
    return;
  }
  if (size >= 0) S().Total = size;
  S().Received = S().Total;
  platform::CallLater(500, [] { state::FinishFile(); });
}

void Transfer(std::int64_t offset) {
  platform::HttpRequest request;
  request.url = S().NewURL;
  request.file_path = S().DownloadPath.string();
  request.use_cookies = false;
  request.decode_content = false;
  request.timeout_seconds = 60;
  request.timeout_is_idle = true;
  if (offset > 0) {
    request.append = true;
    request.headers = {{"Range", "bytes=" + std::to_string(offset) + "-"}, {"If-Range", S().ResumeValidator}};
  }
  const std::int64_t token = S().Token;
  // A 206 adds onto the partial file; a 200 replaces it, so progress counts from 0 again.
  auto base = std::make_shared<std::int64_t>(0);
  platform::HttpHandlers handlers;
  handlers.on_headers = [token, offset, base](const platform::HttpResponseHead& head) {
    if (offset > 0 && head.status == 206) *base = offset;
    // The speed counts what this transfer brings, from when it began.
    if (Current(token)) {
      S().DlBase = *base;
      S().DlStart = state::Now();
    }
    OnHeaders(token, offset, head);
  };
  handlers.on_progress = [token, base](std::int64_t received, std::int64_t) {
    OnProgress(token, *base, received);
  };
  handlers.on_complete = [token](const platform::HttpResult& result) { OnComplete(token, result); };
  handlers.on_error = [token](const platform::HttpError& error) {
    if (Current(token)) FailDownload(error.message);
  };
  S().Download = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

}  // namespace

void StartDownload() {
  if (S().Busy) return;
  const Install& install = state::TheInstall();
  if (install.kind != InstallKind::UserLocal) return;
  S().Busy = true;
  ++S().Token;
  S().Received = 0;
  S().Total = S().NewSize;
  SpeedBps = 0;
  S().DlStart = state::Now();
  S().DlBase = 0;
  S().LastPoll = 0;
  state::CloseArchive();
  const fs::path work = WorkFolder(install);
  const fs::path archive = work / kArchiveName;
  std::int64_t offset = 0;
  if (S().ResumeURL == S().NewURL && !S().ResumeValidator.empty()) offset = std::max<std::int64_t>(0, FileSize(archive));
  if (offset <= 0 || offset >= SizeBound()) {
    offset = 0;
    std::error_code ec;
    fs::remove_all(work, ec);
  } else {
    // Keep the partial archive; what an earlier attempt unpacked goes.
    std::error_code ec;
    fs::remove_all(work / "nouvelle", ec);
  }
  platform::files::MakeFolder(work, true);
  S().DownloadPath = archive;
  SetStage(kDownloading);
  Transfer(offset);
}

void PollDownload() {
  if (!S().Busy || S().Stage != kDownloading || S().DownloadPath.empty()) return;
  const double now = state::Now();
  if (now - S().LastPoll < 0.25) return;
  S().LastPoll = now;
  const std::int64_t size = FileSize(S().DownloadPath);
  if (size > S().Received) {
    S().Received = size;
    if (now - S().DlStart > 0.5) SpeedBps = static_cast<double>(size - S().DlBase) / (now - S().DlStart);
  }
}

void CancelDownload() {
  if (S().Fetch) S().Fetch->Cancel();
  if (S().Download) S().Download->Cancel();
  // Started again, the download begins afresh: what it received goes now.
  S().ResumeURL.clear();
  S().ResumeValidator.clear();
  if (S().Busy && S().Stage == kDownloading) state::ClearWork(false);
  ++S().Token;
  S().Busy = false;
  SetStage(kOffer);
}

namespace testing {
void SetPackageBound(std::int64_t bytes) { g_max_package_bytes = bytes > 0 ? bytes : kMaxPackageBytes; }
}  // namespace testing

namespace state {

void ClearWork(bool keep_partial) {
  const Install& install = TheInstall();
  if (install.kind != InstallKind::UserLocal) return;
  const fs::path work = WorkFolder(install);
  std::error_code ec;
  if (!keep_partial) {
    fs::remove_all(work, ec);
    return;
  }
  for (const platform::files::Entry& entry : platform::files::List(work))
    if (entry.name != kArchiveName) fs::remove_all(work / entry.name, ec);
}

}  // namespace state

}  // namespace Updater
