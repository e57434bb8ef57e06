#include "core/user_agents.h"

#include "core/settings_browsing.h"
#include "core/text.h"

namespace Settings {
namespace {

constexpr const char* kMacStart = "Mozilla/5.0 (";
constexpr const char* kMacPlatform = "Macintosh; Intel Mac OS X 10_15_7";

std::string Chrome() {
  return std::string(kMacStart) + kMacPlatform +
         ") AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36";
}

}  // namespace

std::string UserAgentFor(const std::string& choice) {
  if (Text::StartsWithNoCase(choice, "custom:")) return choice.substr(7);
  if (Text::EqualsNoCase(choice, "chrome")) return Chrome();
  if (Text::EqualsNoCase(choice, "edge")) return Chrome() + " Edg/156.0.0.0";
  if (Text::EqualsNoCase(choice, "firefox"))
    return "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:156.0) Gecko/20100101 Firefox/156.0";
  if (Text::EqualsNoCase(choice, "iphone"))
    return "Mozilla/5.0 (iPhone; CPU iPhone OS 26_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
           "Version/26.0 Mobile/15E148 Safari/604.1";
  if (Text::EqualsNoCase(choice, "ipad"))
    return "Mozilla/5.0 (iPad; CPU OS 26_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
           "Version/26.0 Mobile/15E148 Safari/604.1";
  return std::string(kMacStart) + kMacPlatform +
         ") AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.0 Safari/605.1.15";
}

std::string CurrentUserAgent() { return UserAgentFor(Browsing().UserAgentChoice); }

}  // namespace Settings
