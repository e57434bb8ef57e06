#pragma once
// System notifications for pages and downloads.

#include <cstdint>
#include <functional>
#include <string>

namespace Notifier {

// Once per run: makes the program ready to show system notifications.
void Setup();
// The desktop grants notifications without asking the program: nothing to do.
void RequestPermission();
// A download (or a capture) was saved to path: the download-finished
// notification, when download notifications are on. A click on it shows the
// file in its folder.
void DownloadFinished(const std::string& path);
// A page's notification, its texts already cut to size; the subtitle (the
// site, or the web app's name) opens the body. The desktop has no threads:
// thread names the notification's group only here. A click runs on_click.
void PostSite(const std::string& title, const std::string& body, const std::string& subtitle,
              const std::string& thread, std::function<void()> on_click = nullptr);
// The next notification identifier of a kind ("download" or "site"):
// "rezuvid-" kind "-" serial "-" micros, the serial counting every
// notification of the run, so that none replaces another.
std::string NextId(const std::string& kind, std::int64_t micros);

}  // namespace Notifier
