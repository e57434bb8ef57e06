/*
 * Checks how a cookie header is built for an address from a mirror of the browser's cookies, and
 * that lasting cookies reach the disk. The mirror is static state shared by the tests:
 * ReplaceMirror sets it outright, Refresh fills it later from the web view's cookies, and
 * HeaderFor answers at once from whatever it holds. The first tests therefore need no browser,
 * while the later ones load a page from a loopback server and wait for the result.
 */
#include "pageservices/cookie_jar.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/webview.h"
#include "support/display.h"
#include "support/loopback_server.h"

namespace {

// Case, port, user name and query play no part in the site, and an address without a scheme has
// none.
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

// A domain with a leading dot covers the host and its subdomains; without one, only that exact
// host. So img.cdn.shop.test gets sid and cdn but not cart.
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
  // A cookie path matches whole segments: /account covers /account/x but not /accounts.
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/accounts"), "sid=1; lang=fr");
  EXPECT_EQ(CookieJar::HeaderFor("https://nothing.test/"), "");
  // Emptied so that no made-up cookie is left in the shared mirror.
  CookieJar::ReplaceMirror({});
  EXPECT_EQ(CookieJar::HeaderFor("https://shop.test/"), "");
}

}  // namespace

namespace {

class CookieJarViewTest : public testsupport::DisplayTest {};

TEST_F(CookieJarViewTest, TheMirrorTakesTheCookiesThatPagesSet) {
  testsupport::LoopbackServer server;
  server.Route("/set", {.body = "<title>ok</title>",
                        .headers = {{"Set-Cookie", "sid=Ab1; Path=/"}, {"Set-Cookie", "deep=2; Path=/docs"}}});
  platform::WebView web;
  bool loaded = false;
  web.OnLoadFinished = [&] { loaded = true; };
  web.LoadURL(server.URL("/set"));
  ASSERT_TRUE(WaitUntil([&] { return loaded; }));

  // Starting from an empty mirror proves that what is read below came from Refresh.
  CookieJar::ReplaceMirror({});
  CookieJar::Refresh();
  CookieJar::Refresh();  // one read at a time: the second asks nothing more
  EXPECT_EQ(CookieJar::HeaderFor(server.URL("/")), "");  // the answer comes later
  ASSERT_TRUE(WaitUntil([&] { return !CookieJar::HeaderFor(server.URL("/")).empty(); }));
  EXPECT_EQ(CookieJar::HeaderFor(server.URL("/")), "sid=Ab1");
  const std::string deeper = CookieJar::HeaderFor(server.URL("/docs/a"));  // in the store's order
  EXPECT_TRUE(deeper == "sid=Ab1; deep=2" || deeper == "deep=2; sid=Ab1") << deeper;
}

// A lasting cookie outlives the program: it is written to the data folder,
// where the next start reads it; a session cookie is not.
TEST_F(CookieJarViewTest, ALastingCookieIsKeptOnDisk) {
  testsupport::LoopbackServer server;
  server.Route("/set", {.body = "<title>ok</title>",
                        .headers = {{"Set-Cookie", "keepme=1; Path=/; Max-Age=3600"},
                                    {"Set-Cookie", "onlynow=2; Path=/"}}});
  platform::WebView web;
  bool loaded = false;
  web.OnLoadFinished = [&] { loaded = true; };
  web.LoadURL(server.URL("/set"));
  ASSERT_TRUE(WaitUntil([&] { return loaded; }));
  const auto file = platform::files::DataRoot() / "RezuVid" / "webkit" / "cookies.sqlite";
  std::string bytes;
  // The cookie file is written some time after the load, so it is read again until the lasting
  // cookie appears.
  ASSERT_TRUE(WaitUntil([&] {
    auto read = platform::files::ReadFile(file);
    bytes = read.ok() ? read.data : "";
    return bytes.find("keepme") != std::string::npos;
  })) << file;
  // Looked for in the same bytes that held keepme; in a file not yet written its absence would
  // prove nothing.
  EXPECT_EQ(bytes.find("onlynow"), std::string::npos);
}

}  // namespace
