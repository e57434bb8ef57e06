#include "siteperms/notifier.h"

namespace Notifier {

// Notifications come with the site permissions.
void Setup() {}
void DownloadFinished(const std::string&) {}

}  // namespace Notifier
