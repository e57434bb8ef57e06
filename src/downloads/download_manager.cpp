#include "downloads/download_manager.h"

#include <ctime>

#include "core/main_windows.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/loop.h"

namespace DownloadManager {
namespace {

constexpr std::uintmax_t kLogLimit = 100001;

std::filesystem::path LogFile() { return Settings::DataFolder() / "journal-telechargements.txt"; }

}  // namespace

void ClearLog() { platform::files::Delete(LogFile()); }

// Downloads come with their own work.
void ResumeFile(const std::string&) {}
void ShowWindow() {}
bool LooksLikeDownload(const std::string&) { return false; }
bool MightBeDownload(const std::string&) { return false; }
bool IsAuthURL(const std::string&) { return false; }
void Start(const std::string&, const std::string&, const std::string&) {}
void SaveBytes(const std::string&, const std::string&, const std::string&) {}
int ActiveCount() { return 0; }
double ActiveProgress() { return -1; }
std::int64_t LastFlyoutClose = 0;
void ShowFlyout(platform::View&) {}

void RefreshIcons() {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->RefreshDownloadIcon();
}

void Log(const std::string& text) {
  if (!Settings::DownloadLog) return;
  std::filesystem::path file = LogFile();
  std::string old;
  if (auto size = platform::files::FileSize(file); size && *size < kLogLimit) {
    auto read = platform::files::ReadFile(file);
    if (read.ok()) old = std::move(read.data);
  }
  std::time_t t = static_cast<std::time_t>(platform::WallSeconds());
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  platform::files::WriteFileAtomic(file, old + stamp + "  " + text + "\n");
}

std::string ShortURL(const std::string& url) {
  std::string cut = url.substr(0, url.find('?'));
  std::string left = Text::LeftChars(cut, 140);
  return left.size() < cut.size() ? left + "…" : cut;
}

}  // namespace DownloadManager
