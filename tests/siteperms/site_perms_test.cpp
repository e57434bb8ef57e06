#include "siteperms/site_perms.h"

#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

TEST(SitePermsTest, PlainAddressesAreUpgradedUnlessLocalOrAllowed) {
  Settings::HttpsOnly = true;
  struct Case {
    const char* url;
    const char* upgraded;
  };
  const Case cases[] = {
      {"http://old.test/a?b", "https://old.test/a?b"},
      {"HTTP://Old.test/", "https://Old.test/"},
      {"https://old.test/", ""},
      {"http://localhost:3000/", ""},
      {"http://127.0.0.1:8080/", ""},
      {"http://printer.local/", ""},
      {"http://[::1]:8080/", ""},
      {"ftp://old.test/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::UpgradeFor(c.url), c.upgraded) << c.url;

  SitePerms::AllowHttp("old.test");
  EXPECT_EQ(SitePerms::UpgradeFor("http://www.old.test/x"), "");  // the same host key
  EXPECT_EQ(SitePerms::UpgradeFor("http://new.test/"), "https://new.test/");
  Settings::HttpsOnly = false;
  EXPECT_EQ(SitePerms::UpgradeFor("http://new.test/"), "");
}

}  // namespace
