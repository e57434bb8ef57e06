#include "pageservices/cookie_jar.h"

#include <gtest/gtest.h>

namespace {

TEST(CookieJarTest, TheSiteOfAnAddressIsItsRegisteredDomain) {
  struct Case {
    const char* url;
    const char* site;
  } cases[] = {
      {"https://Shop.Test/a", "shop.test"},
      {"https://cdn.shop.test:8443/x", "shop.test"},
      {"https://ann@a.b.shop.test/", "shop.test"},
      {"https://www.shop.co.uk/", "shop.co.uk"},
      {"https://www.shop.com.au/", "shop.com.au"},
      {"https://a.b.co.test/", "co.test"},  // "co" counts only before a two-letter label
      {"https://localhost/", "localhost"},
      {"https://x.test?y=a.b.c", "x.test"},
      {"https://x.test\\a.evil.test/", "x.test"},
      {"shop.test", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CookieJar::SiteOf(c.url), c.site) << c.url;
}

TEST(CookieJarTest, TheHeaderHoldsTheCookiesOfTheHostPathAndScheme) {
  CookieJar::ReplaceMirror({
      {"sid", "1", ".shop.test", "/", true},
      {"lang", "fr", "shop.test", "/", false},
      {"cart", "9", "cdn.shop.test", "/", false},
      {"cdn", "c", ".cdn.shop.test", "/", false},
      {"acct", "7", "shop.test", "/account", false},
      {"other", "x", "other.test", "/", false},
      {"tail", "t", "hop.test", "/", false},
  });
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/a"), "sid=1; lang=fr");
  EXPECT_EQ(CookieJar::HeaderFor("http://shop.test/a"), "lang=fr");  // no secure cookie over http
  EXPECT_EQ(CookieJar::HeaderFor("https://cdn.shop.test/f.zip"), "sid=1; cart=9; cdn=c");
  EXPECT_EQ(CookieJar::HeaderFor("https://img.cdn.shop.test/f.zip"), "sid=1; cdn=c");
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/account/x?y"), "sid=1; lang=fr; acct=7");
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/accounts"), "sid=1; lang=fr");
  EXPECT_EQ(CookieJar::HeaderFor("https://nothing.test/"), "");
  CookieJar::ReplaceMirror({});
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/"), "");
}

}  // namespace
