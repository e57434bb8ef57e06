#pragma once
// Content blocking: the ad and tracker host table, the popup gate and the
// shield script put into pages.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace AdShield {

// The handler the shield script posts its messages to, as kind "|" payload.
inline constexpr std::string_view kMessageName = "dorvShield";

// The lower-case host of an address: the text after the first "://" up to the
// first "/", "?" or "#", without user information and port; "www." and a
// trailing dot stay. Empty when the address holds no "://".
std::string HostOf(std::string_view url);
// The address's host, or one of its parent domains down to two labels, is in
// the ad and tracker table; false for an address without a host.
bool HostBlocked(std::string_view url);
// The ad and tracker host table as a JSON array of host names.
std::string DomainsJSON();
// The table's names, in the table's own order.
std::span<const std::string_view> Domains();
// Whether a page may open a new window for url now: a press under 5 s old
// with the program in front, and one window for each press.
bool AllowPopup(const std::string& url);
// The program is the active application.
bool AppActive();
// A key or left-button press happened within the last seconds.
bool RecentInput(double seconds);
// The page side of the shield (popup gate, link-click gate, file capture and
// its messages).
std::string ShieldScript();

namespace testing {
// Stands in for the focus of the program's windows; nullopt asks the windows again.
void SetAppActive(std::optional<bool> active);
}  // namespace testing

}  // namespace AdShield
