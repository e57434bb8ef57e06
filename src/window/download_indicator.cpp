/*
 * Answers three small questions about downloads from times and counts the caller holds; only
 * AllowBurst changes anything, namely the caller's list.
 */
#include "window/download_indicator.h"

#include <algorithm>

#include "core/loc.h"

namespace DownloadIndicator {
namespace {

constexpr std::size_t kBurstDownloads = 5;
constexpr std::int64_t kBurstMicros = 30 * 1000000LL;
constexpr std::int64_t kFlyoutGuardMicros = 400 * 1000LL;

}  // namespace

bool AllowBurst(std::vector<std::int64_t>& starts, std::int64_t now_micros) {
  // Old starts go before the count: with starts at 0, 1, 2, 3 and 4 s, a sixth at 30 s is refused,
  // and one just after 30 s passes.
  std::erase_if(starts, [now_micros](std::int64_t start) { return now_micros - start > kBurstMicros; });
  if (starts.size() >= kBurstDownloads) return false;
  starts.push_back(now_micros);
  return true;
}

std::string Tooltip(int active_downloads) {
  if (active_downloads <= 0) return Loc::T("Téléchargements");
  if (active_downloads == 1) return Loc::T("1 téléchargement en cours");
  return Loc::F("{1} téléchargements en cours", std::to_string(active_downloads));
}

bool FlyoutDue(std::int64_t now_micros, std::int64_t last_close_micros) {
  // Closed at 1,000,000: 1,399,999 is too early, 1,400,000 is due.
  return now_micros - last_close_micros >= kFlyoutGuardMicros;
}

}  // namespace DownloadIndicator
