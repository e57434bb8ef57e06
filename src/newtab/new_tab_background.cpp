#include "newtab/new_tab_background.h"

#include "core/page_file.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/off_loop.h"
#include "platform/picture.h"

namespace NewTabBackground {
namespace {

// The last copy made next to the page files, with the file it came from, its
// size and time, and its address.
struct Cached {
  std::filesystem::path file;
  std::uintmax_t size = 0;
  double modified = 0;
  std::string uri;
};
Cached mCopied;

}  // namespace

std::filesystem::path ImageFile() { return Settings::DataFolder() / kFileName; }

std::pair<int, int> StoredSize(int width, int height) {
  if (width <= kMaxWidth) return {width, height};
  const double scaled = static_cast<double>(static_cast<long long>(height) * kMaxWidth) / width;
  return {kMaxWidth, static_cast<int>(scaled)};
}

std::optional<std::string> Convert(const std::filesystem::path& path) {
  const std::optional<std::uintmax_t> bytes = platform::files::FileSize(path);
  if (!bytes || *bytes == 0 || *bytes > kMaxFileBytes) return std::nullopt;
  const auto size = platform::Picture::SizeOfFile(path.string());
  if (!size || static_cast<long long>(size->first) * size->second > kMaxPixels) return std::nullopt;
  const platform::files::ReadResult file = platform::files::ReadFile(path);
  if (!file.ok()) return std::nullopt;
  const std::optional<platform::Picture> picture = platform::Picture::Decode(file.data);
  if (!picture) return std::nullopt;
  const auto [width, height] = StoredSize(picture->Width(), picture->Height());
  if (width < 1 || height < 1) return std::nullopt;
  const platform::Picture stored =
      width == picture->Width() && height == picture->Height() ? *picture : picture->Scaled(width, height);
  std::string jpeg = stored.EncodeJPEG(kJpegQuality);
  if (jpeg.empty()) return std::nullopt;
  return jpeg;
}

std::string PageAddress() {
  const std::filesystem::path file = ImageFile();
  const std::optional<std::uintmax_t> size = platform::files::FileSize(file);
  const std::optional<double> modified = platform::files::ModifiedTime(file);
  if (!size || !modified) return "";
  const std::filesystem::path copy = platform::files::TempFolder() / kPageFileName;
  if (!mCopied.uri.empty() && mCopied.file == file && mCopied.size == *size && mCopied.modified == *modified &&
      platform::files::FileSize(copy) == *size)
    return mCopied.uri;
  const platform::files::ReadResult read = platform::files::ReadFile(file);
  if (!read.ok() || read.data.empty()) return "";
  const std::string url = PageFile::Write(kPageFileName, read.data);
  if (url.empty()) return "";
  // A new address for a new picture, so that no view shows the old one from its cache.
  const auto stamp = static_cast<long long>(*modified * 1000);
  mCopied = {file, read.data.size(), *modified, url + "?v=" + std::to_string(read.data.size()) + "-" +
                                                    std::to_string(stamp)};
  return mCopied.uri;
}

void Store(const std::filesystem::path& path, std::function<void(bool stored)> done) {
  // Decoding a picture at the limits takes hundreds of megabytes and a noticeable
  // time: it runs on a worker thread, and only the answer comes back to the loop.
  const std::filesystem::path target = ImageFile();
  platform::RunOffLoop<bool>(
      [path, target] {
        const std::optional<std::string> jpeg = Convert(path);
        return jpeg && platform::files::WriteFileAtomic(target, *jpeg);
      },
      [done = std::move(done)](bool stored) {
        if (stored) mCopied = {};
        if (done) done(stored);
      });
}

}  // namespace NewTabBackground
