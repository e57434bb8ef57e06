#pragma once
// A file a page made itself (a "blob:" or "data:" link), which WebKit reads
// out of the page: saved whole as a finished file, with the page's name for
// it, like bytes handed over by the page (DownloadManager::SaveBytes).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class WebDownload;
}

namespace PageMadeFile {

// The largest file taken, in bytes (as large as a page's own hand-over).
constexpr std::int64_t kMaxBytes = 202500000;

// Reads the transfer into a private file, then saves it under name (origin:
// the page's address for the file's origin mark, "" for none). saved learns
// the byte count once written; a failed, oversized or empty transfer saves
// nothing and says nothing.
void Save(std::shared_ptr<platform::WebDownload> transfer, const std::string& name, const std::string& origin,
          std::function<void(std::int64_t bytes)> saved);

}  // namespace PageMadeFile
