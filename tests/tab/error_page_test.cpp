// The error page and the www. retry that comes before it.
#include "tab/error_page.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "core/loc.h"
#include "core/settings_language.h"
#include "siteperms/site_perms.h"
#include "support/temp_home.h"

namespace {

// Each test starts in French, the language the page's texts are written in, and the language state
// is reset afterwards. As a member, home_ exists before SetUp touches the settings and is
// destroyed only after TearDown has run.
class ErrorPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Use("fr");
  }
  void TearDown() override { Loc::testing::Reset(); }
  // Switches language in the middle of a test. The reset comes first, so a test that installs its
  // own table calls SetTable after Use, not before.
  static void Use(const std::string& code) {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = code;
  }
  testsupport::TempHome home_;
};

// The match is exact, including case and markup. An empty part would be found in every page, so
// expected texts must not be empty.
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
  // SiteText keeps the user information, the capitals and the port because it is shown to the
  // reader. HostOf drops the first and last and lowers the case.
  EXPECT_EQ(ErrorPage::SiteText("https://ann@Shop.test:8443/x"), "ann@Shop.test:8443");
  EXPECT_EQ(ErrorPage::HostOf("https://ann@Shop.test:8443/x"), "shop.test");
  // Without a scheme the text is still cut at the first slash.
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
  EXPECT_TRUE(Has(page, "href=\"https://www.shop.test/path?a=1\">Réessayer</a>")) << page;
  // The query is added to the engine's address as ?q= plus the site text, and the site is shown
  // again between the quotes of the language.
  EXPECT_TRUE(Has(page, "href=\"https://duckduckgo.com/?q=www.shop.test\"><span>Rechercher</span> « www.shop.test »"))
      << page;
  EXPECT_TRUE(Has(page, "#0a64d8"));
  // The quotes around the site are the language's own.
  for (const auto& [code, search] : {std::pair{"en", "<span>Search</span> “www.shop.test”"},
                                     std::pair{"de", "<span>Suchen</span> „www.shop.test“"}}) {
    Use(code);
    // The page has to be built again after the switch, since a finished page keeps the texts of
    // the language it was built in.
    page = ErrorPage::Html("https://www.shop.test/path?a=1", "https://duckduckgo.com/");
    EXPECT_TRUE(Has(page, search)) << code << ": " << page;
  }
}

TEST_F(ErrorPageTest, AFailedSearchOffersNoSearchOfTheEngineItself) {
  struct Case {
    const char* url;
    const char* engine;
    bool search;
  } cases[] = {
      {"https://www.bing.com/search?q=chats", "https://www.bing.com/search", false},
      {"https://duckduckgo.com/?q=chats", "https://duckduckgo.com/", false},
      {"https://www.shop.test/", "https://www.bing.com/search", true},
      {"https://bing.com/", "https://www.bing.com/search", true},
  };
  for (const char* code : {"fr", "en"}) {
    Use(code);
    for (const Case& c : cases) {
      const std::string page = ErrorPage::Html(c.url, c.engine);
      EXPECT_EQ(Has(page, "?q=" + ErrorPage::SiteText(c.url) + "\""), c.search) << code << " " << c.url;
      // The retry link stays in every case, even when the search is dropped. Loc::T takes the
      // French text as its key and gives the label of the current language.
      EXPECT_TRUE(Has(page, Loc::T("Réessayer"))) << code << " " << c.url;
    }
  }
}

TEST_F(ErrorPageTest, ANameWithoutServerIsSaidToBeUnknown) {
  // Each row pairs the sentence for an unknown name with a piece of the sentence for a silent
  // site. Both are checked because the page must replace one with the other, not show the two
  // together.
  for (const auto& [code, said, not_said] :
       {std::tuple{"fr", "<p>Ce nom de site est introuvable : <b>nosuchhost.example</b></p>", "n'a pas répondu"},
        std::tuple{"en", "<p>This site name cannot be found: <b>nosuchhost.example</b></p>", "did not respond"}}) {
    Use(code);
    const std::string page =
        ErrorPage::Html("https://nosuchhost.example/", "https://www.bing.com/search", ErrorPage::Failure::NameNotFound);
    EXPECT_TRUE(Has(page, said)) << page;
    EXPECT_FALSE(Has(page, not_said)) << page;
  }
  EXPECT_TRUE(ErrorPage::RetriedElsewhere(ErrorPage::Failure::NameNotFound));
}

TEST_F(ErrorPageTest, AddressTextsAreEscapedAndNeverTranslated) {
  // The site text runs up to the first slash, so it holds every character special to HTML plus
  // something shaped like a template marker. The marker must come out as typed, not be filled in.
  std::string page = ErrorPage::Html("https://a<b>&\"c'@@SEARCH@@/x", "https://www.bing.com/search");
  // The page's own bold tag is followed by the letter a, so this sequence could only come from the
  // unescaped site name.
  EXPECT_FALSE(Has(page, "<b>&")) << page;
  EXPECT_TRUE(Has(page, "<b>a&lt;b&gt;&amp;&quot;c&#39;@@SEARCH@@</b>")) << page;
  // The same name is percent-encoded for the query instead of HTML-escaped; even @ becomes %40.
  // The final quote shows that the attribute ends right after it.
  EXPECT_TRUE(Has(page, "?q=a%3Cb%3E%26%22c%27%40%40SEARCH%40%40\"")) << page;

  // A script address gets no retry link in the program's own page.
  EXPECT_FALSE(Has(ErrorPage::Html("javascript:alert(1)//x", "https://www.bing.com/search"), "href=\"javascript:"));

  // The page's texts are translated; a site whose name is one of those texts is not.
  Use("en");
  // The keys are the French texts. The table has no entry for the quotes around the site, which is
  // why the search label below keeps « and » although the language is English.
  Loc::testing::SetTable("en", {{"Réessayer", "Try again"},
                                {"Impossible d'accéder à ce site", "Can't reach this site"},
                                {"Le site", "The site"},
                                {"Rechercher", "Search"}});
  // The site name equals a key of the table, capital included, so translating the finished page as
  // a whole would turn it into Search.
  page = ErrorPage::Html("https://Rechercher/", "https://www.bing.com/search");
  EXPECT_TRUE(Has(page, "<h1>Can't reach this site</h1>")) << page;
  EXPECT_TRUE(Has(page, "<p>The site <b>Rechercher</b>")) << page;
  EXPECT_TRUE(Has(page, "<span>Search</span> « Rechercher »")) << page;
  EXPECT_TRUE(Has(page, ">Try again</a>")) << page;
}

TEST_F(ErrorPageTest, TheHttpsFailurePageOffersBackAndPlainHttp) {
  const std::string page = SitePerms::HttpErrorPage("old<.test", "http://old.test/a b'\"");
  // The whole page is compared, so any change to its style, wording or links must be repeated
  // here. The host goes in HTML-escaped, and the address becomes one percent-encoded value: its
  // apostrophe turns into %27 and cannot end the single-quoted href.
  EXPECT_EQ(page,
            "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Connexion sécurisée impossible</title><style>"
            ":root{color-scheme:light dark}"
            "body{margin:0;font-family:-apple-system,'Segoe UI',Helvetica,Arial,sans-serif;background:#f7f8fa;"
            "color:#1b1b1f}.box{max-width:620px;margin:14vh auto 0;padding:0 24px}"
            ".ico{font-size:46px;margin-bottom:10px}h1{font-size:26px;font-weight:600;margin:0 0 12px}"
            "p{font-size:15px;line-height:1.55;color:#44474f}b{color:#1b1b1f}"
            "a.btn{display:inline-block;margin:18px 10px 0 0;padding:9px 18px;border-radius:8px;"
            "text-decoration:none;font-size:14px}a.p{background:#0a64d8;color:#fff}"
            "a.s{background:#e6e9ef;color:#1b1b1f}@media (prefers-color-scheme: dark){body{background:#1e1f22;"
            "color:#ececf0}p{color:#b4b7c0}b{color:#ececf0}a.s{background:#37393f;color:#ececf0}}"
            "</style></head><body><div class='box'><div class='ico'>&#128274;</div>"
            "<h1>Connexion sécurisée impossible</h1><p>Le site <b>old&lt;.test</b> ne répond pas en HTTPS. Il est "
            "peut-être seulement disponible en HTTP, une connexion non chiffrée : les informations échangées (mots "
            "de passe, formulaires) pourraient être lues par d'autres.</p>"
            "<a class='btn s' href='http://vovazur.ido/httpback'>Retour</a>"
            "<a class='btn s' href='http://vovazur.ido/httpok?u=http%3A%2F%2Fold.test%2Fa%20b%27%22'>"
            "Continuer en HTTP</a></div></body></html>");
  // An empty host leaves the bold part empty.
  EXPECT_TRUE(Has(SitePerms::HttpErrorPage("", "http://x/"), "<p>Le site <b></b> ne répond pas"));
}

TEST_F(ErrorPageTest, TheHttpsFailurePageIsTranslatedButNotItsHost) {
  Use("en");
  // The sentence is two keys, one on each side of the bold host, so the host is never part of a
  // text that is looked up.
  Loc::testing::SetTable("en", {{"Connexion sécurisée impossible", "Secure connection failed"},
                                {"Le site", "The site"},
                                {"ne répond pas en HTTPS. Il est peut-être seulement disponible en HTTP, une "
                                 "connexion non chiffrée : les informations échangées (mots de passe, formulaires) "
                                 "pourraient être lues par d'autres.",
                                 "does not answer over HTTPS."},
                                {"Retour", "Back"},
                                {"Continuer en HTTP", "Continue over HTTP"}});
  // The host is the Back label's key in lower case, and the address ends in a marker-like text;
  // both must come through untranslated and unfilled.
  const std::string page = SitePerms::TranslatedHttpErrorPage("retour", "http://retour/@@PLAIN@@");
  for (const char* text : {"<title>Secure connection failed</title>", "<h1>Secure connection failed</h1>",
                           "<p>The site <b>retour</b> does not answer over HTTPS.</p>", "'>Back</a>",
                           "?u=http%3A%2F%2Fretour%2F%40%40PLAIN%40%40'>Continue over HTTP</a>"})
    EXPECT_TRUE(Has(page, text)) << text << "\n" << page;
  // The French title stands in both the title and the heading, so replacing only one of them fails
  // here.
  EXPECT_FALSE(Has(page, "Connexion sécurisée impossible")) << page;
}

}  // namespace
