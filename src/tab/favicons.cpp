#include "tab/favicons.h"

#include <charconv>
#include <map>
#include <unordered_map>
#include <set>
#include <unordered_set>

#include "core/in_parallel.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "core/store_source.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/picture_pixels.h"
#include "tab/favicon_state.h"

namespace Favicons {
namespace {

constexpr std::string_view kKeyChars = "abcdefghijklmnopqrstuvwxyz0123456789.-";
// Between a host and its port in a key: no host character, so no host alone makes a ported key.
constexpr char kPortMark = '_';
constexpr double kFreshSeconds = 604800;  // 7 days
// Icon files are our own 32 x 32 pictures; anything far larger is not one.
constexpr int kMaxFileSide = 1024;

std::set<std::string> mPending;

bool IsKey(const std::string& key) {
  const std::size_t mark = key.find(kPortMark);
  const std::string_view host = std::string_view(key).substr(0, mark);
  if (host.empty() || host.find_first_not_of(kKeyChars) != std::string_view::npos) return false;
  if (mark == std::string::npos) return true;
  const std::string_view port = std::string_view(key).substr(mark + 1);
  return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string_view::npos;
}

std::filesystem::path FileIn(const std::filesystem::path& folder, const std::string& host) {
  return folder / (host + ".png");
}
std::filesystem::path FileOf(const std::string& host) { return FileIn(FaviconFolder(), host); }

int files_read = 0;
std::uint64_t generation = 0;

platform::files::ReadResult ReadIconFile(const std::string& key) {
  ++files_read;
  return platform::files::ReadFile(FileOf(key));
}

// The key's icon from its file, kept in memory, or else a miss remembered;
// bytes gets the file's bytes.
std::optional<platform::Picture> Load(const std::string& key, std::string* bytes) {
  auto file = ReadIconFile(key);
  std::optional<platform::Picture> picture;
  if (file.ok()) picture = platform::DecodePNG(file.data, kMaxFileSide);
  if (!picture) {
    CurrentCache().missing.insert(key);
    return std::nullopt;
  }
  CurrentCache().icons[key] = *picture;
  if (bytes) *bytes = std::move(file.data);
  return picture;
}

}  // namespace

Cache& CurrentCache() { return StoreSource<Cache>::Shared().Get(); }

void UseCache(std::function<Cache&()> cache) { StoreSource<Cache>::Shared().Use(std::move(cache)); }

namespace state {
std::set<std::string>& Pending() { return mPending; }
}  // namespace state

std::string HostOf(const std::string& url) {
  std::string text;
  text.reserve(url.size());
  for (char c : url) text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  const char* space = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  text = text.substr(first, text.find_last_not_of(space) - first + 1);
  if (!text.starts_with("http://") && !text.starts_with("https://")) return "";
  const std::string_view default_port = text.starts_with("https://") ? "443" : "80";
  text.erase(0, text.find("://") + 3);
  for (char cut : {'/', '?', '#'}) text = text.substr(0, text.find(cut));
  if (std::size_t at = text.find('@'); at != std::string::npos) text.erase(0, at + 1);
  std::string port;
  if (std::size_t colon = text.find(':'); colon != std::string::npos) {
    port = text.substr(colon + 1);
    text.erase(colon);
  }
  std::string key;
  for (char c : text)
    if (kKeyChars.find(c) != std::string_view::npos) key += c;
  // Sites on one host told apart by their port keep icons of their own; the
  // scheme's own port is the address without one, whose key stays the host.
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (key.empty() || port.empty() || error != std::errc() || end != port.data() + port.size() || number <= 0 ||
      number > 65535)
    return key;
  char digits[8];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  const std::string_view shown(digits, static_cast<std::size_t>(written.ptr - digits));
  if (shown == default_port) return key;
  return key + kPortMark + std::string(shown);
}

std::filesystem::path FaviconFolder() {
  std::filesystem::path folder = Settings::DataFolder() / "favicons";
  platform::files::MakeFolder(folder);
  return folder;
}

std::optional<platform::Picture> ForURL(const std::string& url) {
  std::string key = HostOf(url);
  if (key.empty()) return std::nullopt;
  if (auto it = CurrentCache().icons.find(key); it != CurrentCache().icons.end()) return it->second;
  if (CurrentCache().missing.contains(key)) return std::nullopt;
  return Load(key, nullptr);
}

bool IsFresh(const std::string& host) {
  // A key is a file name of its own; anything else has no file here.
  if (!IsKey(host)) return false;
  std::filesystem::path file = FileOf(host);
  std::error_code error;
  bool exists = std::filesystem::exists(file, error);
  if (error) return true;
  if (!exists) return false;
  std::optional<double> modified = platform::files::ModifiedTime(file);
  if (!modified) return true;
  return platform::WallSeconds() - *modified < kFreshSeconds;
}

void Store(const std::string& host, const platform::Picture& picture) {
  ++generation;
  CurrentCache().icons[host] = picture;
  CurrentCache().missing.erase(host);
  CurrentCache().menu.erase(host);
  CurrentCache().data_uri.erase(host);
  mPending.erase(host);
  if (IsKey(host)) {
    std::string png = picture.EncodePNG();
    if (!png.empty()) platform::files::WriteFileAtomic(FileOf(host), png);  // a failed save keeps the icon for the run
  }
  NotifyChanged();
}

void NotifyChanged() {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->FaviconsChanged();
}

std::optional<platform::Picture> MenuIcon(const std::string& url) {
  std::optional<platform::Picture> picture = ForURL(url);
  if (!picture) return std::nullopt;
  std::string key = HostOf(url);
  if (auto it = CurrentCache().menu.find(key); it != CurrentCache().menu.end()) return it->second;
  platform::Picture small = platform::Stretched(*picture, 16, 16);
  CurrentCache().menu[key] = small;
  return small;
}

namespace {

std::string DataURIOfPNG(std::string_view png) { return "data:image/png;base64," + platform::crypto::Base64Encode(png); }

std::string DataURIOfKey(const std::string& key) {
  if (key.empty()) return "";
  if (auto it = CurrentCache().data_uri.find(key); it != CurrentCache().data_uri.end()) return it->second;
  // The icon file is a PNG already: its bytes go as they are, without a new
  // encoding; only an icon that never reached its file is encoded here. An
  // icon first met here is read once for both.
  std::string png;
  std::optional<platform::Picture> picture;
  if (const auto cached = CurrentCache().icons.find(key); cached != CurrentCache().icons.end()) {
    picture = cached->second;
    if (IsKey(key)) {
      auto file = ReadIconFile(key);
      if (file.ok()) png = std::move(file.data);
    }
  } else {
    if (CurrentCache().missing.contains(key)) return "";
    picture = Load(key, &png);
    if (!picture) return "";
  }
  if (png.empty()) png = picture->EncodePNG();
  if (png.empty()) return "";
  return CurrentCache().data_uri[key] = DataURIOfPNG(png);
}

}  // namespace

std::string DataURIFor(const std::string& url) { return DataURIOfKey(HostOf(url)); }

std::vector<std::string> DataURIsFor(const std::vector<std::string>& urls) {
  std::vector<std::string> keys;
  keys.reserve(urls.size());
  std::unordered_set<std::string> on_disk;  // keys with a file, listed when first needed
  bool listed = false;
  // The files of keys first met here, each once: read and decoded by a few
  // threads for a long list, then taken in here as one look-up at a time would.
  std::vector<std::string> unread;
  std::unordered_set<std::string> to_read;
  for (const std::string& url : urls) {
    std::string key = HostOf(url);
    if (!key.empty() && !CurrentCache().data_uri.contains(key) && !CurrentCache().icons.contains(key) && !CurrentCache().missing.contains(key) &&
        !to_read.contains(key)) {
      if (!listed) {
        for (const platform::files::Entry& item : platform::files::List(FaviconFolder()))
          if (!item.is_directory && item.name.ends_with(".png")) on_disk.insert(item.name.substr(0, item.name.size() - 4));
        listed = true;
      }
      // No file: the miss a read would have found.
      if (on_disk.contains(key)) {
        to_read.insert(key);
        unread.push_back(key);
      } else {
        CurrentCache().missing.insert(key);
      }
    }
    keys.push_back(std::move(key));
  }
  struct Read {
    std::optional<platform::Picture> picture;
    std::string uri;
  };
  std::vector<Read> reads(unread.size());
  const std::filesystem::path folder = unread.empty() ? std::filesystem::path() : FaviconFolder();
  InParallel::ForRanges(unread.size(), 200, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      auto file = platform::files::ReadFile(FileIn(folder, unread[i]));
      if (file.ok()) reads[i].picture = platform::DecodePNG(file.data, kMaxFileSide);
      if (reads[i].picture) reads[i].uri = DataURIOfPNG(file.data);
    }
  });
  for (std::size_t i = 0; i < unread.size(); ++i) {
    ++files_read;
    if (!reads[i].picture) {
      CurrentCache().missing.insert(unread[i]);
      continue;
    }
    CurrentCache().icons[unread[i]] = std::move(*reads[i].picture);
    CurrentCache().data_uri[unread[i]] = std::move(reads[i].uri);
  }
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (const std::string& key : keys) out.push_back(DataURIOfKey(key));
  return out;
}

std::uint64_t Generation() { return generation; }

bool IsPending(const std::string& host) { return mPending.contains(host); }

namespace testing {
void Forget() {
  ++generation;
  CurrentCache().icons.clear();
  CurrentCache().missing.clear();
  CurrentCache().menu.clear();
  CurrentCache().data_uri.clear();
}
int FilesRead() { return files_read; }
}  // namespace testing

}  // namespace Favicons
