#include "core/settings_browsing.h"
#include "core/user_agents.h"

#include <gtest/gtest.h>


namespace {

const std::string kSafari =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.0 "
    "Safari/605.1.15";
const std::string kChrome =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 "
    "Safari/537.36";

TEST(UserAgentsTest, EveryChoiceGivesItsExactString) {
  const struct {
    const char* choice;
    std::string agent;
  } cases[] = {
      {"safari", kSafari},
      {"", kSafari},
      {"opera", kSafari},
      {"chrome", kChrome},
      {"Chrome", kChrome},
      {"edge", kChrome + " Edg/156.0.0.0"},
      {"firefox", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:156.0) Gecko/20100101 Firefox/156.0"},
      {"iphone",
       "Mozilla/5.0 (iPhone; CPU iPhone OS 26_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/26.0 Mobile/15E148 Safari/604.1"},
      {"IPAD",
       "Mozilla/5.0 (iPad; CPU OS 26_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.0 "
       "Mobile/15E148 Safari/604.1"},
      {"custom:My Agent/1.0", "My Agent/1.0"},
      {"CUSTOM:abc", "abc"},
      {"custom:", ""},
      {"custom:chrome", "chrome"},
  };
  for (const auto& c : cases) EXPECT_EQ(Settings::UserAgentFor(c.choice), c.agent) << "\"" << c.choice << "\"";
}

TEST(UserAgentsTest, CurrentFollowsTheGlobalChoice) {
  EXPECT_EQ(Settings::CurrentUserAgent(), kSafari);  // default "safari"
  Settings::Browsing().UserAgentChoice = "chrome";
  EXPECT_EQ(Settings::CurrentUserAgent(), kChrome);
}

}  // namespace
