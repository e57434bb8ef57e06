#pragma once
// User-agent strings: a choice word ("safari", "chrome", "edge", "firefox",
// "iphone", "ipad" or "custom:" and the exact string) gives the string sent.

#include <string>

namespace Settings {

std::string UserAgentFor(const std::string& choice);
// The string of the global choice (UserAgentChoice).
std::string CurrentUserAgent();

}  // namespace Settings
