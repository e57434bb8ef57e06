#pragma once
// Content blocking: the ad and tracker host table, the popup gate and the
// shield script put into pages.

#include <string>

namespace AdShield {

// The address's host, or one of its parent domains, is in the ad and tracker
// table; false for an address without a host.
bool HostBlocked(const std::string& url);
// The ad and tracker host table as a JSON array of host names.
std::string DomainsJSON();
// Whether a page may open a new window for url now.
bool AllowPopup(const std::string& url);
// The program is the active application.
bool AppActive();
// A key or left-button press happened within the last seconds.
bool RecentInput(double seconds);
// The page side of the shield (popup gate, address-change and download signals).
std::string ShieldScript();

}  // namespace AdShield
