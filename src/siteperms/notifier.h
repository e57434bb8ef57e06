#pragma once
// System notifications for pages and downloads.

namespace Notifier {

// Once per run: makes the program ready to show system notifications.
void Setup();

}  // namespace Notifier
