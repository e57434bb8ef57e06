/*
 * Lets a transfer write to a scratch file, then reads it back and hands the bytes to
 * DownloadManager::SaveBytes. Running owns each transfer until one of its handlers ends it, which
 * also deletes the scratch file.
 */
#include "downloads/page_made_file.h"

#include <set>
#include <utility>

#include "core/numbers.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "platform/web_download.h"

namespace PageMadeFile {
namespace {

namespace files = platform::files;

// The transfers under way; each leaves the set when it ends.
std::set<std::shared_ptr<platform::WebDownload>>& Running() {
  static std::set<std::shared_ptr<platform::WebDownload>> running;
  return running;
}

std::uint64_t serial = 0;

}  // namespace

void Save(std::shared_ptr<platform::WebDownload> transfer, const std::string& name, const std::string& origin,
          std::function<void(std::int64_t bytes)> saved) {
  if (!transfer) return;
  // The serial gives each transfer of this run its own scratch file.
  const auto scratch =
      files::TempFolder() / ("page-file-" + Numbers::Str(static_cast<std::int64_t>(++serial)) + ".tmp");
  // The handlers are stored in the transfer itself; a shared pointer in them would keep it alive
  // for ever.
  std::weak_ptr<platform::WebDownload> weak = transfer;
  auto end = [weak, scratch] {
    if (auto handle = weak.lock()) Running().erase(handle);
    files::Delete(scratch);
  };
  transfer->OnProgress = [weak, end](std::int64_t received, std::int64_t) {
    if (received <= kMaxBytes) return;
    if (auto handle = weak.lock()) handle->Cancel();
    end();
  };
  transfer->OnFailed = [end](const std::string&) { end(); };
  const std::string mime = transfer->MimeType();
  transfer->OnFinished = [end, scratch, name, mime, origin, saved] {
    files::ReadResult read = files::ReadFile(scratch, static_cast<std::uintmax_t>(kMaxBytes));
    // Only after the read, because end deletes the scratch file.
    end();
    if (!read.ok() || read.data.empty()) return;
    const auto size = static_cast<std::int64_t>(read.data.size());
    DownloadManager::SaveBytes(name, mime, read.data, origin);
    if (saved) saved(size);
  };
  Running().insert(transfer);
  // Comes last, so the handlers and the owning reference are in place before the transfer can
  // write.
  transfer->SetDestination(scratch.string());
}

}  // namespace PageMadeFile
