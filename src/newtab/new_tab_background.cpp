#include "newtab/new_tab_background.h"

#include "core/settings.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/off_loop.h"
#include "platform/picture.h"

namespace NewTabBackground {
namespace {

// The last data URI made, with the file it came from, its size and time.
struct Cached {
  std::filesystem::path file;
  std::uintmax_t size = 0;
  double modified = 0;
  std::string uri;
};
Cached mCached;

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

std::string DataURI() {
  const std::filesystem::path file = ImageFile();
  const std::optional<std::uintmax_t> size = platform::files::FileSize(file);
  const std::optional<double> modified = platform::files::ModifiedTime(file);
  if (!size || !modified) return "";
  if (!mCached.uri.empty() && mCached.file == file && mCached.size == *size && mCached.modified == *modified)
    return mCached.uri;
  const platform::files::ReadResult read = platform::files::ReadFile(file);
  if (!read.ok() || read.data.empty()) return "";
  mCached = {file, *size, *modified, "data:image/jpeg;base64," + platform::crypto::Base64Encode(read.data)};
  return mCached.uri;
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
        if (stored) mCached = {};
        if (done) done(stored);
      });
}

}  // namespace NewTabBackground
