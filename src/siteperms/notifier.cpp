#include "siteperms/notifier.h"

#include <deque>
#include <filesystem>
#include <utility>

#include "core/loc.h"
#include "core/settings_downloads.h"
#include "platform/file_manager.h"
#include "platform/loop.h"
#include "platform/notification.h"

namespace Notifier {
namespace {

constexpr const char* kRevealAction = "revealdownload";
constexpr const char* kSiteAction = "sitenotification";
// Clicks kept for the latest site notifications; an older one's click does nothing.
constexpr std::size_t kClicksKept = 64;

std::int64_t gSerial = 0;
std::deque<std::pair<std::string, std::function<void()>>> gClicks;

}  // namespace

void Setup() {
  platform::notification::SetActionHandler(kRevealAction, [](const std::string& path) {
    const std::filesystem::path file(path);
    if (file.is_absolute() && file.has_parent_path()) platform::ShowFile(file);
  });
  platform::notification::SetActionHandler(kSiteAction, [](const std::string& id) {
    for (const auto& [known, click] : gClicks)
      if (known == id) {
        if (auto run = click) run();
        return;
      }
  });
}

void RequestPermission() {}

std::string NextId(const std::string& kind, std::int64_t micros) {
  return "rezuvid-" + kind + "-" + std::to_string(++gSerial) + "-" + std::to_string(micros);
}

void DownloadFinished(const std::string& path) {
  if (!Settings::Downloads().NotifyDownloads || path.empty()) return;
  RequestPermission();
  platform::notification::Message message;
  message.id = NextId("download", platform::MonotonicMicros());
  message.title = Loc::T("Téléchargement terminé");
  message.body = std::filesystem::path(path).filename().string();
  message.button = Loc::T("Afficher le dossier");
  message.action = kRevealAction;
  message.target = path;
  platform::notification::Send(message);
}

void PostSite(const std::string& title, const std::string& body, const std::string& subtitle,
              const std::string& thread, std::function<void()> on_click) {
  (void)thread;
  RequestPermission();
  platform::notification::Message message;
  message.id = NextId("site", platform::MonotonicMicros());
  message.title = title;
  message.body = subtitle.empty() ? body : body.empty() ? subtitle : subtitle + "\n" + body;
  message.action = kSiteAction;
  message.target = message.id;
  gClicks.emplace_back(message.id, std::move(on_click));
  if (gClicks.size() > kClicksKept) gClicks.pop_front();
  platform::notification::Send(message);
}

}  // namespace Notifier
