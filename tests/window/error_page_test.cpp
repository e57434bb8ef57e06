// The error page and the www. retry that comes before it.
#include "window/error_page.h"

#include <gtest/gtest.h>

#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "siteperms/site_perms.h"
#include "support/temp_home.h"

namespace {

// Runs each test with freshly loaded settings and French texts, the language the expected strings
// are written in. As a member, home_ is built before SetUp loads the settings and outlives
// TearDown.
class ErrorPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Load();
    Use("fr");
  }
  void TearDown() override { Loc::testing::Reset(); }
  // Starts with a Reset, so a test that needs its own translation table sets it after this call,
  // not before.
  static void Use(const std::string& code) {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::AppLanguage = code;
  }
  testsupport::TempHome home_;
};

bool Has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

TEST_F(ErrorPageTest, TheWwwRetryIsForNamedHostsOfTheWebOnly) {
  struct Case {
    const char* url;
    const char* tried;
    std::string retry;  // "" when the error page shows at once
  } cases[] = {
      {"https://shop.test/", "", "https://www.shop.test/"},
      {"http://shop.test/a?b", "", "http://www.shop.test/a?b"},
      {"https://shop.test:8443/x", "", "https://www.shop.test:8443/x"},
      {"https://blog.shop.test/", "", "https://www.blog.shop.test/"},
      // "www." goes before the host, not before the user information.
      {"https://ann@shop.test/", "", "https://ann@www.shop.test/"},
      {"https://shop.test/", "https://SHOP.test/", ""},  // tried already
      {"https://www.shop.test/path", "", ""},
      {"http://10.0.0.1/", "", ""},
      {"http://printer.local/", "", ""},
      {"http://localhost:3000/", "", ""},
      {"http://intranet/", "", ""},
      {"http://.hidden/", "", ""},
      {"file:///tmp/x.test", "", ""},
      {"about:blank", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorPage::WwwRetry(c.url, c.tried), c.retry) << c.url;
  // SiteText keeps the user information, the port and the capitals as typed, while HostOf drops
  // the first two and lowers the case.
  EXPECT_EQ(ErrorPage::SiteText("https://ann@Shop.test:8443/x"), "ann@Shop.test:8443");
  EXPECT_EQ(ErrorPage::HostOf("https://ann@Shop.test:8443/x"), "shop.test");
  // Without a scheme the text still ends at the first slash.
  EXPECT_EQ(ErrorPage::SiteText("shop.test/x"), "shop.test");
}

TEST_F(ErrorPageTest, ThePageNamesTheSiteAndOffersRetryAndSearch) {
  std::string page = ErrorPage::Html("https://www.shop.test/path?a=1", "https://duckduckgo.com/");
  EXPECT_TRUE(Has(page, "<title>Impossible d'accéder à ce site</title>"));
  EXPECT_TRUE(Has(page, "<h1>Impossible d'accéder à ce site</h1>"));
  EXPECT_TRUE(Has(page, "\u26A0\uFE0F"));
  EXPECT_TRUE(Has(page, "<p>Le site <b>www.shop.test</b> n'a pas répondu.</p>"));
  for (const char* hint : {"Vérifiez l'orthographe de l'adresse.", "Vérifiez votre connexion Internet.",
                           "Le site est peut-être indisponible pour le moment."})
    EXPECT_TRUE(Has(page, std::string("<li>") + hint + "</li>")) << hint;
  // The retry link carries the whole address with path and query, whereas the visible text and the
  // search use the site alone.
  EXPECT_TRUE(Has(page, "href=\"https://www.shop.test/path?a=1\">Réessayer</a>")) << page;
  EXPECT_TRUE(Has(page, "href=\"https://duckduckgo.com/?q=www.shop.test\"><span>Rechercher</span> « www.shop.test »"))
      << page;
  EXPECT_TRUE(Has(page, "#0a64d8"));
}

TEST_F(ErrorPageTest, AddressTextsAreEscapedAndNeverTranslated) {
  // The host holds the characters special to HTML and a marker-like @@SEARCH@@, which must come
  // out as it went in, not replaced by other text.
  std::string page = ErrorPage::Html("https://a<b>&\"c'@@SEARCH@@/x", "https://www.bing.com/search");
  // "<b>&" could only come from the host put in raw: the page's own <b> is followed by the host's
  // "a".
  EXPECT_FALSE(Has(page, "<b>&")) << page;
  EXPECT_TRUE(Has(page, "<b>a&lt;b&gt;&amp;&quot;c&#39;@@SEARCH@@</b>")) << page;
  // The closing quote in the expected text proves that nothing follows the encoded site in the
  // link.
  EXPECT_TRUE(Has(page, "?q=a%3Cb%3E%26%22c%27%40%40SEARCH%40%40\"")) << page;

  // A script address gets no retry link in the program's own page.
  EXPECT_FALSE(Has(ErrorPage::Html("javascript:alert(1)//x", "https://www.bing.com/search"), "href=\"javascript:"));

  // The page's texts are translated; a site whose name is one of those texts is not.
  Use("en");
  Loc::testing::SetTable("en", {{"Réessayer", "Try again"},
                                {"Impossible d'accéder à ce site", "Can't reach this site"},
                                {"Le site", "The site"},
                                {"Rechercher", "Search"}});
  // This host equals a key of the table, so translating the page after inserting it would turn it
  // into "Search".
  page = ErrorPage::Html("https://Rechercher/", "https://www.bing.com/search");
  EXPECT_TRUE(Has(page, "<h1>Can't reach this site</h1>")) << page;
  // The check stops at </b> because the table has no entry for the rest of the sentence.
  EXPECT_TRUE(Has(page, "<p>The site <b>Rechercher</b>")) << page;
  EXPECT_TRUE(Has(page, "<span>Search</span> « Rechercher »")) << page;
  EXPECT_TRUE(Has(page, ">Try again</a>")) << page;
}

TEST_F(ErrorPageTest, TheHttpsFailurePageOffersBackAndPlainHttp) {
  std::string page = SitePerms::HttpErrorPage("old<.test", "http://old.test/a b");
  EXPECT_TRUE(Has(page, "Connexion sécurisée impossible"));
  EXPECT_TRUE(Has(page, "<b>old&lt;.test</b>"));
  EXPECT_TRUE(Has(page, "href=\"http://vovazur.ido/httpback\">Retour</a>"));
  // The address is encoded whole, slashes and colon included, so that it stays a single value of
  // u; its space becomes %20, not a plus sign.
  EXPECT_TRUE(Has(page, "href=\"http://vovazur.ido/httpok?u=http%3A%2F%2Fold.test%2Fa%20b\">Continuer en HTTP</a>"));
}

}  // namespace
