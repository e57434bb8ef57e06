#include "siteperms/notifier.h"

#include <filesystem>

#include "core/loc.h"
#include "core/settings.h"
#include "platform/file_manager.h"
#include "platform/notification.h"

namespace Notifier {
namespace {

constexpr const char* kRevealAction = "revealdownload";

}  // namespace

void Setup() {
  platform::notification::SetActionHandler(kRevealAction, [](const std::string& path) {
    const std::filesystem::path file(path);
    if (file.is_absolute() && file.has_parent_path()) platform::ShowFolder(file.parent_path());
  });
}

void DownloadFinished(const std::string& path) {
  if (!Settings::NotifyDownloads || path.empty()) return;
  platform::notification::Message message;
  message.id = "download";
  message.title = Loc::T("Téléchargement terminé");
  message.body = std::filesystem::path(path).filename().string();
  message.button = Loc::T("Afficher le dossier");
  message.action = kRevealAction;
  message.target = path;
  platform::notification::Send(message);
}

}  // namespace Notifier
