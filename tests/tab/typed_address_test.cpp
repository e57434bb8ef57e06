// From a typed text to the address loaded: normalising, search addresses,
// bare domains and the www. preference.
#include <gtest/gtest.h>

#include <string>

#include "core/history_store.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "core/web_address.h"
#include "support/temp_home.h"
#include "tab/typed_address.h"

namespace {

class AddressTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Browsing().EngineName = "Google";
    Settings::History().EditURLs().clear();
    Settings::Sites().WwwOnlyHosts.clear();
    Settings::Sites().WwwOnlyLoaded = true;
  }
  testsupport::TempHome home_;
};

TEST_F(AddressTextTest, TextsBecomeAddressesOrSearches) {
  // Only the escaped query is appended to this prefix. A space becomes %20 rather than +, "é"
  // becomes its two UTF-8 bytes %C3%A9, and "&" and "=" are escaped so that "a&b=c" stays one
  // search text instead of splitting into two parameters.
  const std::string search = "https://www.google.com/search?q=";
  struct Case {
    const char* text;
    std::string expected;
  } cases[] = {
      {"  shop.example \t", "https://shop.example/"},
      {"shop.example/path", "https://shop.example/path"},
      // The "/" goes after the host, never after the query or fragment.
      {"shop.example?x=1", "https://shop.example/?x=1"},
      {"shop.example#top", "https://shop.example/#top"},
      {"ann@shop.example", "https://ann@shop.example/"},
      {"localhost:8080", "http://localhost:8080/"},
      {"Localhost/app", "http://Localhost/app"},
      // Hosts of the machine and of the local network have no certificate: plain http.
      {"127.0.0.1:8765/page2.html", "http://127.0.0.1:8765/page2.html"},
      {"192.168.1.1", "http://192.168.1.1/"},
      {"nas.lan/share", "http://nas.lan/share"},
      {"shop.test", "http://shop.test/"},
      {"Printer.Local?x", "http://Printer.Local/?x"},
      {"shop.example:8080/a", "http://shop.example:8080/a"},
      {"shop.example:443/a", "https://shop.example:443/a"},  // the default port is no port
      {"shop.example:80", "http://shop.example:80/"},
      {"HTTP://Shop.test", "HTTP://Shop.test"},
      {"about:blank", "about:blank"},
      {"file:///tmp/a.html", "file:///tmp/a.html"},
      {"hello world.test", search + "hello%20world.test"},
      {".hidden", search + ".hidden"},
      {"intranet", search + "intranet"},
      {"mot clé", search + "mot%20cl%C3%A9"},
      {"a&b=c", search + "a%26b%3Dc"},
      {"ftp://files.test", "http://ftp://files.test"},  // only four schemes are known; "ftp" reads as a machine name
      {"   ", ""},
      {"", ""},
  };
  // The quotes in the failure message make the blank and empty texts visible.
  for (const auto& c : cases) EXPECT_EQ(TypedAddress::Normalize(c.text).url, c.expected) << '"' << c.text << '"';
}

TEST_F(AddressTextTest, EachEngineHasItsSearchAddress) {
  struct Case {
    const char* engine;
    const char* url;
  } cases[] = {
      {"Google", "https://www.google.com/search"},
      {"DuckDuckGo", "https://duckduckgo.com/"},
      {"duckduckgo", "https://duckduckgo.com/"},
      {"Ecosia", "https://www.ecosia.org/search"},
      {"Bing", "https://www.bing.com/search"},
      {"Qwant", "https://www.bing.com/search"},
      {"", "https://www.bing.com/search"},
  };
  // The engine's name is matched without regard to case, as the two spellings of DuckDuckGo show.
  // A name without an address of its own, here Qwant or the empty one, falls back to Bing's.
  for (const auto& c : cases) {
    Settings::Browsing().EngineName = c.engine;
    EXPECT_EQ(TypedAddress::EngineURL(), c.url) << c.engine;
  }
  // DuckDuckGo's address ends in "/" where Google's ends in "/search"; "?q=" has to follow either
  // one directly.
  Settings::Browsing().EngineName = "DuckDuckGo";
  EXPECT_EQ(TypedAddress::Normalize("mot clé").url, "https://duckduckgo.com/?q=mot%20cl%C3%A9");
}

TEST_F(AddressTextTest, BareDomainsAreRegisteredDomainsWithoutAnythingElse) {
  struct Case {
    const char* url;
    bool bare;
  } cases[] = {
      {"https://shop.test/", true},
      {"http://shop.test/page?x=1", true},
      {"HTTPS://Shop.Test", true},
      {"https://shop.co.zz", true},
      {"https://shop.com.zz", true},
      {"https://www.shop.test", false},
      {"https://blog.shop.test", false},
      {"https://www.co.zz", false},
      {"https://.co.zz", false},
      {"https://shop.test:8443/", false},
      {"https://user@shop.test/", false},
      {"https://user:pw@shop.test/", false},
      {"https://localhost.test", false},
      {"https://mylocalhost.test", false},
      {"http://10.0", false},
      {"http://10.5", false},
      {"http://shop.3d", false},  // the last label reads as a number
      {"ftp://shop.test", false},
      {"https://shop", false},
      {"https://shop.", false},
      {"https://a.b.c.d", false},
      {"shop.test", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedAddress::IsBareDomain(c.url), c.bare) << c.url;
}

TEST_F(AddressTextTest, HostsAndWwwFormsOfAddresses) {
  // The host comes back in lower case, without surrounding spaces, user name or port. A backslash
  // ends it just as "/" does, so evil.test is not taken for part of it, and a text without a
  // scheme has no host at all.
  EXPECT_EQ(WebAddress::RawHost(" https://WWW.Shop.test:8443/a?b#c "), "www.shop.test");
  EXPECT_EQ(WebAddress::RawHost("https://user:pw@WWW.Shop.test:8443/a"), "www.shop.test");
  EXPECT_EQ(WebAddress::RawHost("https://shop.test\\evil.test/"), "shop.test");
  EXPECT_EQ(WebAddress::RawHost("shop.test"), "");
  EXPECT_EQ(TypedAddress::WwwVariant("https://shop.test/a"), "https://www.shop.test/a");
  EXPECT_EQ(TypedAddress::WwwVariant("shop.test"), "shop.test");
}

TEST_F(AddressTextTest, TheWwwFormIsPreferredOnlyWhereItIsKnownToBeNeeded) {
  const std::string bare = "https://shop.test/", www = "https://www.shop.test/";
  EXPECT_EQ(TypedAddress::PreferredURL(bare), bare);

  Settings::Sites().WwwOnlyHosts = {"shop.test"};
  EXPECT_EQ(TypedAddress::PreferredURL(bare), www);
  EXPECT_EQ(TypedAddress::PreferredURL("https://blog.shop.test/"), "https://blog.shop.test/");  // not bare
  Settings::Sites().WwwOnlyHosts.clear();

  // History: the www. form alone was visited...
  Settings::History().EditURLs() = {"https://other.test/", "https://www.shop.test/cart", "https://www.shop.test/"};
  EXPECT_EQ(TypedAddress::PreferredURL(bare + "?q=1"), www + "?q=1");
  // ...while any visit of the bare form keeps the bare form, whichever came first.
  Settings::History().EditURLs().push_back("http://Shop.test/old");
  EXPECT_EQ(TypedAddress::PreferredURL(bare), bare);

  // Only the newest 2,000 visits count.
  Settings::History().EditURLs().assign(1999, "https://other.test/");
  Settings::History().EditURLs().push_back("https://www.shop.test/");
  Settings::History().EditURLs().push_back("https://shop.test/");  // the 2,001st
  EXPECT_EQ(TypedAddress::PreferredURL(bare), www);
}

}  // namespace
