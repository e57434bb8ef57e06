#pragma once
// Each main window's share of the downloads: at most five downloads started
// by its pages in any 30 seconds, the downloads tool's tooltip, and a guard
// that keeps the downloads popover shut for 400 ms after it closed.

#include <cstdint>
#include <string>
#include <vector>

namespace DownloadIndicator {

// starts: the monotonic micros of the downloads let through lately, oldest
// first. Drops those more than 30 s old (one exactly 30 s old still counts);
// with five left, refuses without recording; else records now and allows.
bool AllowBurst(std::vector<std::int64_t>& starts, std::int64_t now_micros);
// "Téléchargements", "1 téléchargement en cours" or "<n> téléchargements en cours", translated.
std::string Tooltip(int active_downloads);
// Whether the popover may open: 400 ms or more since it last closed.
bool FlyoutDue(std::int64_t now_micros, std::int64_t last_close_micros);

}  // namespace DownloadIndicator
