#include "siteperms/notifier.h"

namespace Notifier {

// Notifications come with the site permissions.
void Setup() {}

}  // namespace Notifier
