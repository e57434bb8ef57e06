#include "downloads/download_item.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "downloads/file_progress.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "platform/web_download.h"
#include "siteperms/notifier.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

constexpr int kTimeoutSeconds = 60;
constexpr std::size_t kMaxErrorBody = 1 << 20;
using DownloadManager::kPartialEnding;

bool Success(int status) { return status >= 200 && status <= 299; }

// A name holds an extension when a dot follows its first character.
bool HasExtension(const std::string& name) { return name.find('.', 1) != std::string::npos; }

std::int64_t SizeOf(const fs::path& file) {
  auto size = files::FileSize(file);
  return size ? static_cast<std::int64_t>(*size) : -1;
}

}  // namespace

DownloadItem::~DownloadItem() {
  if (connection_) connection_->Cancel();
  if (transfer_) transfer_->Cancel();
}

void DownloadItem::StartFrom(std::shared_ptr<platform::WebDownload> transfer) {
  if (!transfer) return;
  Status = Loc::T("En cours");
  StartMicro = static_cast<double>(platform::MonotonicMicros());
  Stopped = false;
  ResumeOffset = 0;
  // A form's answer is not asked for again with a GET.
  Replayable = Text::EqualsNoCase(transfer->RequestMethod(), "GET");
  transfer_ = std::move(transfer);
  Event_HeadersReceived(transfer_->URL(), transfer_->Status(), transfer_->Headers());
  std::weak_ptr<DownloadItem> weak = weak_from_this();
  transfer_->OnProgress = [weak](std::int64_t received, std::int64_t total) {
    if (auto self = weak.lock()) self->Event_ReceivingProgressed(received, total);
  };
  transfer_->OnFinished = [weak] {
    auto self = weak.lock();
    if (!self || !self->transfer_) return;
    self->Event_FileReceived(self->answer_status_);
  };
  transfer_->OnFailed = [weak](const std::string& message) {
    if (auto self = weak.lock()) self->Event_Error(message);
  };
  transfer_->SetDestination(Target.string());
}

void DownloadItem::Start() {
  Status = Loc::T("En cours");
  StartMicro = static_cast<double>(platform::MonotonicMicros());
  Stopped = false;
  ResumeOffset = 0;
  Send(Target, false);
}

void DownloadItem::Send(const fs::path& into, bool ranged) {
  if (connection_) connection_->Cancel();
  platform::HttpRequest request;
  request.url = SourceURL;
  request.timeout_seconds = kTimeoutSeconds;
  request.timeout_is_idle = true;  // a large file may take far longer than the time-out as a whole
  request.decode_content = false;  // counts and ranges are the file's own bytes
  request.file_path = into.string();
  request.max_memory_bytes = kMaxErrorBody;
  request.append = ranged;  // the tail goes onto the partial file as it arrives
  // Only the page's cookies, handed in, go out; an answer's cookies are not kept.
  request.use_cookies = false;
  if (!CookieHeader.empty()) request.headers.emplace_back("Cookie", CookieHeader);
  if (ranged) {
    request.headers.emplace_back("Range", "bytes=" + Numbers::Str(ResumeOffset) + "-");
    // A file changed on the server comes whole instead of a tail that fits nothing.
    if (!Validator.empty()) request.headers.emplace_back("If-Range", Validator);
  }
  std::weak_ptr<DownloadItem> weak = weak_from_this();
  platform::HttpHandlers handlers;
  handlers.on_headers = [weak](const platform::HttpResponseHead& head) {
    if (auto self = weak.lock()) self->Event_HeadersReceived(head.final_url, head.status, head.headers);
  };
  handlers.on_progress = [weak](std::int64_t received, std::int64_t total) {
    if (auto self = weak.lock()) self->Event_ReceivingProgressed(received, total);
  };
  handlers.on_complete = [weak](const platform::HttpResult& result) {
    if (auto self = weak.lock()) self->Event_FileReceived(result.status);
  };
  handlers.on_error = [weak](const platform::HttpError& error) {
    if (auto self = weak.lock()) self->Event_Error(error.message);
  };
  answer_status_ = 0;
  connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

void DownloadItem::Event_HeadersReceived(const std::string& final_url, int status,
                                         const platform::HttpHeaders& headers) {
  if (Stopped) return;
  answer_status_ = status;
  if (!final_url.empty() && !Text::EqualsNoCase(final_url, SourceURL)) CookieHeader.clear();
  if (!Success(status)) {
    // The status says it all: the error page, however large, is never read.
    if (connection_) connection_->Cancel();
    Event_FileReceived(status);
    return;
  }
  ServerName = DownloadManager::CleanFileName(
      DownloadManager::FileNameFromDisposition(headers.Get("Content-Disposition").value_or("")));
  if (ServerName.empty() && !NameGiven && !final_url.empty() && !Text::EqualsNoCase(final_url, SourceURL)) {
    std::string from_url = DownloadManager::CleanFileName(DownloadManager::FileNameFromURL(final_url));
    if (HasExtension(from_url)) ServerName = from_url;
  }
  ServerExtension = DownloadManager::ExtensionForType(headers.Get("Content-Type").value_or(""));
  if (!(ResumeOffset > 0 && status == 206)) {
    // If-Range takes only a strong entity tag; a date serves otherwise.
    std::string etag = Text::Trim(headers.Get("ETag").value_or(""));
    Validator = !etag.empty() && !Text::StartsWithNoCase(etag, "W/")
                    ? etag
                    : Text::Trim(headers.Get("Last-Modified").value_or(""));
  }
  if (ResumeOffset > 0 && status != 206) {
    // The whole file came again: it replaces the old bytes, with its own size and validator.
    ResumeOffset = 0;
    Received = 0;
    Total = 0;
    MetaSaved = false;
  }
  if (ResumeOffset > 0 && status == 206 && !RangeFits(headers)) StartOver();
}

bool DownloadItem::RangeFits(const platform::HttpHeaders& headers) const {
  const platform::ContentRange range = platform::ParseContentRange(headers.Get("Content-Range").value_or(""));
  const std::int64_t start = range.first, length = range.length;
  if (!range.ok() || start != ResumeOffset || SizeOf(Target) != ResumeOffset) return false;
  if (Total > 0 && length >= 0 && length != Total) return false;
  // A server that ignores If-Range still names the version it sends.
  if (Validator.empty()) return true;
  const std::optional<std::string> sent = headers.Get(Validator.front() == '"' ? "ETag" : "Last-Modified");
  return !sent || Text::Trim(*sent) == Validator;
}

// A tail that does not start where the partial file ends is never glued on.
void DownloadItem::StartOver() {
  if (connection_) connection_->Cancel();
  ResumeOffset = 0;
  MetaSaved = false;  // the new file's validator and size replace the old ones
  Received = 0;
  Send(Target, false);
  DownloadManager::Changed(this);
}

void DownloadItem::Event_ReceivingProgressed(std::int64_t received, std::int64_t total) {
  // An error page's body is no part of the file.
  if (Stopped || !Success(answer_status_)) return;
  Received = ResumeOffset + received;
  if (ResumeOffset == 0)
    Total = total;
  else if (Total <= 0 && total > 0)
    Total = ResumeOffset + total;
  SaveMetaOnce();
  FileProgress::Update(*this);
  DownloadManager::Changed(this);
}

void DownloadItem::Event_FileReceived(int status) {
  if (Stopped) return;
  Finished = true;
  connection_.reset();
  transfer_.reset();
  if (Success(status)) {
    Status = Loc::T("Terminé");
    if (Total > 0) Received = Total;
    FileProgress::Finish(*this, true);
    FinishPartial();
    ApplyServerName();
    Notifier::DownloadFinished(Target.string());
  } else {
    Status = Loc::T("Échec (HTTP ") + std::to_string(status) + ")";
    FileProgress::Finish(*this, false);
    SettlePartial();
  }
  DownloadManager::Changed(this);
}

void DownloadItem::Event_Error(const std::string& message) {
  if (Stopped) return;
  Finished = true;
  connection_.reset();
  transfer_.reset();
  Status = Loc::T("Échec : ") + message;
  FileProgress::Finish(*this, false);
  SettlePartial();
  DownloadManager::Changed(this);
}

void DownloadItem::StopDownload() {
  if (Finished) return;
  Stopped = true;
  Finished = true;
  Status = Loc::T("Arrêté");
  if (connection_) connection_->Cancel();
  connection_.reset();
  if (transfer_) transfer_->Cancel();
  transfer_.reset();
  FileProgress::Finish(*this, false);
  SettlePartial();
  DownloadManager::Changed(this);
}

// The partial file tells a later run where its bytes come from; a form's
// answer cannot be asked for again, so its file tells nothing.
void DownloadItem::SaveMetaOnce() {
  if (MetaSaved || !Replayable) return;
  MetaSaved = true;
  DownloadManager::SaveMeta(*this);
}

// A download that ends before its first byte leaves nothing in the folder (a
// resume makes its partial file anew); one that ends with bytes whose news
// had not come yet still keeps where they come from.
void DownloadItem::SettlePartial() {
  if (Target.empty()) return;
  if (SizeOf(Target) > 0) return SaveMetaOnce();
  DownloadManager::ClearMeta(Target);
  files::Delete(Target);
}

bool DownloadItem::CanResume() const {
  return Finished && Status != Loc::T("Terminé") && Replayable && !SourceURL.empty() && !Target.empty();
}

void DownloadItem::ResumeDownload() {
  if (!CanResume()) return;
  Stopped = false;
  Finished = false;
  Status = Loc::T("En cours");
  StartMicro = static_cast<double>(platform::MonotonicMicros());
  ResumeOffset = 0;
  // The engine's own files of a transfer into it that ended with its run are of no more use.
  platform::WebDownload::RemoveLeftovers(Target.string());
  std::string failure;
  if (files::Exists(Target)) ResumeOffset = std::max<std::int64_t>(0, SizeOf(Target));
  if (ResumeOffset < 1) {
    Received = 0;
    // A partial file the user deleted is made anew under its name.
    if (!files::Exists(Target) && !files::CreateNewFile(Target, &failure)) {
      Finished = true;
      Status = Loc::T("Échec : ") + failure;
    } else {
      Send(Target, false);
    }
  } else {
    Send(Target, true);
  }
  DownloadManager::Changed(this);
}

void DownloadItem::FinishPartial() {
  if (Target.empty() || !files::Exists(Target)) return;
  const std::string name = Target.filename().string();
  const std::size_t ending = std::string(kPartialEnding).size();
  if (name.size() < ending || !Text::EqualsNoCase(name.substr(name.size() - ending), kPartialEnding) ||
      FinalName.empty())
    return;
  DownloadManager::ClearMeta(Target);
  fs::path final_file = DownloadManager::UniqueFile(Target.parent_path(), FinalName);
  if (final_file.empty() || !files::Move(Target, final_file)) return;
  Target = final_file;
  FileName = final_file.filename().string();
  if (Private)
    DownloadManager::ClearQuarantine(Target);
  else
    DownloadManager::Quarantine(Target, SourceURL);
}

void DownloadItem::ApplyServerName() {
  if (Target.empty() || !files::Exists(Target) || NameChosenByUser) return;
  const std::string current = Target.filename().string();
  std::string candidate;
  if (!ServerName.empty()) {
    candidate = ServerName;
    if (candidate.find('.') == std::string::npos && !ServerExtension.empty())
      candidate += "." + ServerExtension;
  } else {
    if (HasExtension(current) || ServerExtension.empty()) return;
    candidate = current + "." + ServerExtension;
  }
  if (Text::EqualsNoCase(candidate, current)) return;
  fs::path renamed = DownloadManager::UniqueFile(Target.parent_path(), candidate, Target);
  if (renamed == Target) return;  // already the server's name, numbered as it had to be
  if (renamed.empty() || !files::Move(Target, renamed)) return;
  Target = renamed;
  FileName = renamed.filename().string();
}
