#include "privacy/ad_shield.h"

#include "core/settings.h"
#include "platform/loop.h"
#include "platform/window.h"

namespace AdShield {

// The host table comes with the privacy work; until then no host is listed.
bool HostBlocked(const std::string&) { return false; }
std::string DomainsJSON() { return "[]"; }

bool AllowPopup(const std::string& url) {
  if (!Settings::BlockAds) return true;
  if (HostBlocked(url)) return false;
  return RecentInput(5) && AppActive();
}

bool AppActive() { return platform::AnyWindowActive(); }

bool RecentInput(double seconds) {
  std::int64_t last = platform::LastUserPressMicros();
  if (last == 0) return false;
  return static_cast<double>(platform::MonotonicMicros() - last) < seconds * 1e6;
}

// Comes with the privacy work.
std::string ShieldScript() { return ""; }

}  // namespace AdShield
