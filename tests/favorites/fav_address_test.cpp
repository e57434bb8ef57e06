/*
 * Checks which addresses count as this machine, and so get http instead of https when a scheme is
 * put in front, and which schemes a favorite may be opened with. Both tests are plain tables of an
 * address and the expected answer.
 */
#include "favorites/fav_address.h"

#include <gtest/gtest.h>

namespace {

TEST(FavAddressTest, OnlyThisMachineGetsPlainHttp) {
  // A user name, port or path around the host does not matter, but the whole host does: localhost
  // as the start of a longer name, or only in the path, is not local.
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},
      {"LocalHost:8080/x", true},
      {"user@localhost/y", true},
      {"app.localhost:3000", true},
      {"127.0.0.1", true},
      {"127.1.2.3:80/a?b", true},
      {"[::1]:8080/", true},
      {"[::1]", true},
      {"localhostel.test", false},
      {"localhost.test", false},
      {"127.0.0.1.evil.test", false},
      {"127.0.0.256", false},
      {"128.0.0.1", false},
      {"example.org/localhost", false},
      {"", false},
      {"[::2]/", false},
      {".localhost", false},
  };
  for (const auto& [address, local] : cases) {
    EXPECT_EQ(FavAddress::IsLoopbackHost(address), local) << address;
    EXPECT_EQ(FavAddress::WithScheme(address), (local ? "http://" : "https://") + std::string(address))
        << address;
  }
}

TEST(FavAddressTest, OnlyWebFileAndAboutAddressesOpen) {
  // Letter case in the scheme is ignored, but a scheme is required: the bare word "https" does not
  // open.
  const std::pair<const char*, bool> cases[] = {
      {"https://a.test/", true},
      {"HTTP://a.test/", true},
      {"file:///tmp/a.html", true},
      {"About:blank", true},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x", false},
      {"ftp://files.test/", false},
      {"vbscript:x", false},
      {"a.test/no-scheme", false},
      {"", false},
      {"https", false},
      {"zovivorera://open", false},
  };
  for (const auto& [url, opens] : cases) EXPECT_EQ(FavAddress::CanOpen(url), opens) << url;
}

}  // namespace
