// What the idle address capsule shows: the security state and the address's parts.
#include "addressbar/address_view.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "support/temp_home.h"

namespace {

using AddressView::PageFacts;

TEST(AddressViewSplit, SetsTheRegistrableDomainApartFromTheSchemeSubDomainsAndRest) {
  struct Case {
    const char* url;
    AddressView::Parts parts;
  };
  const Case cases[] = {
      {"https://www.example.com/p?q", {"", "www.", "example.com", "/p?q"}},
      {"http://a.example.com/", {"http://", "a.", "example.com", ""}},
      {"https://a.shop.co.uk", {"", "a.", "shop.co.uk", ""}},
      {"https://shop.com.au", {"", "", "shop.com.au", ""}},
      {"https://a.b.example.de", {"", "a.b.", "example.de", ""}},
      {"https://10.0.0.1:8080/x", {"", "", "10.0.0.1", ":8080/x"}},
      {"https://1.2.3.4.5", {"", "1.2.3.", "4.5", ""}},
      {"http://localhost:8080/", {"http://", "", "localhost", ":8080"}},
      {"https://example.org?q=1", {"", "", "example.org", "?q=1"}},
      {"HTTP://Example.ORG/", {"http://", "", "Example.ORG", ""}},
      {"http://[::1]:8080/a", {"http://", "", "[::1]", ":8080/a"}},
      {"file:///tmp/x.html", {"", "", "file:///tmp/x.html", ""}},
      {"about:blank", {"", "", "about:blank", ""}},
      // User information never shows, and the real host is the one set apart.
      {"http://www.bank.com@localhost:8080/", {"http://", "", "localhost", ":8080"}},
      {"https://user:pw@shop.example.com/cart", {"", "shop.", "example.com", "/cart"}},
      {"https://a@b@login.bank.test:1/x@y", {"", "login.", "bank.test", ":1/x@y"}},
      {"http://evil.test\\@bank.test/", {"http://", "", "evil.test", "\\@bank.test/"}},
      // The public-suffix list, not a guess over two or three labels, finds the domain.
      {"https://alice.github.io/blog", {"", "", "alice.github.io", "/blog"}},
      {"https://news.site.or.jp/", {"", "news.", "site.or.jp", ""}},
      // An internationalised host of one script is shown decoded; a mix of scripts stays encoded.
      {"https://xn--bcher-kva.example/", {"", "", "b\u00fccher.example", ""}},
      {"https://www.xn--80ak6aa92e.com/", {"", "www.", "xn--80ak6aa92e.com", ""}},
      {"https://xn--e1afmkfd.xn--p1ai/", {"", "", "\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressView::SplitAddress(c.url), c.parts) << c.url;
}

TEST(AddressViewSecurity, IsSecureOnlyForAnHttpsPageThatLoadedWithATrustedCertificate) {
  testsupport::TempHome home;
  const std::string error_page = OwnPage::FileURL("rezuvid_erreur.html");
  const std::string newtab = OwnPage::FileURL("rezuvid_newtab.html");
  struct Case {
    PageFacts page;
    int state;
  };
  const Case cases[] = {
      {{false, "https://a.test/", "", true}, AddressView::kNone},
      {{true, "https://a.test/", "", true}, AddressView::kSecure},
      {{true, "HTTPS://a.test/", "", true}, AddressView::kSecure},
      // No word of the engine on a certificate is no padlock.
      {{true, "https://a.test/", "", std::nullopt}, AddressView::kNotSecure},
      {{true, "https://a.test/", "", false}, AddressView::kNotSecure},
      {{true, "http://a.test/", "", std::nullopt}, AddressView::kNotSecure},
      // The error page stands for the failed address, which was never shown as secure.
      {{true, error_page, "https://down.test/", std::nullopt}, AddressView::kNotSecure},
      {{true, error_page, "http://down.test/", std::nullopt}, AddressView::kNotSecure},
      {{true, newtab, "", std::nullopt}, AddressView::kNone},
      {{true, "file:///tmp/x.html", "", std::nullopt}, AddressView::kNone},
      {{true, "about:blank", "", std::nullopt}, AddressView::kNone},
      // A blank page that a page opened is known by its opener, until the tab moves on.
      {{true, "about:blank", "", std::nullopt, "shop.test"}, AddressView::kOpenedBlank},
      {{true, "http://a.test/", "", std::nullopt, "shop.test"}, AddressView::kNotSecure},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddressView::SecurityState(c.page), c.state) << c.page.page_url << " " << c.page.error_for_url;
}

}  // namespace
