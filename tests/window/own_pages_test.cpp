// The program's own pages as the window tells them apart, without a display.
#include <gtest/gtest.h>

#include <string>

#include "core/own_page.h"
#include "core/web_address.h"
#include "platform/files.h"
#include "support/temp_home.h"
#include "window/main_window.h"

namespace {

TEST(OwnPagesTest, OnlyFilesDirectlyInTheTemporaryFolderNamedRezuvidAreOwnPages) {
  testsupport::TempHome home;
  // The addresses are built on the folder as the platform reports it at run time, so the cases
  // hold wherever it lies.
  const std::string folder = platform::files::TempFolder().string();
  struct Case {
    std::string url;
    bool own;
  };
  // Scheme case, a localhost host, a query and a fragment make no difference, but the name's
  // prefix is case-sensitive. Decoding comes first: rezuvid_x%2F..%2F..%2Fetc.html becomes
  // rezuvid_x/../../etc.html, which has the prefix yet climbs out of the folder. The folder with
  // an x added catches a bare comparison of leading text.
  const Case cases[] = {
      {"file://" + folder + "/rezuvid_newtab.html", true},
      {"FILE://" + folder + "/rezuvid_erreur.html?x=1#top", true},
      {"file://localhost" + folder + "/rezuvid_signets.html", true},
      {OwnPage::FileURL("rezuvid_notes.html"), true},
      {"file://" + folder + "/rezuvid%5Fnewtab.html", true},  // decoded before the test
      {"file://" + folder + "/rezuvid_../secret.html", false},
      {"file://" + folder + "/rezuvid_x%2F..%2F..%2Fetc.html", false},
      {"file://" + folder + "/sub/rezuvid_newtab.html", false},
      {OwnPage::FileURL("rezuvid_erreur.html", true), true},  // a private window's
      {platform::files::FileURL(OwnPage::PrivateFolder() / "sub" / "rezuvid_erreur.html"), false},
      {"file://" + folder + "/other.html", false},
      {"file://" + folder + "/REZUVID_newtab.html", false},
      {"file:///private" + folder + "/rezuvid_newtab.html", false},  // another path here
      {"file://" + folder + "x/rezuvid_newtab.html", false},
      {"file://evil.test" + folder + "/rezuvid_newtab.html", false},
      {"http://localhost" + folder + "/rezuvid_newtab.html", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OwnPage::IsOwn(c.url), c.own) << c.url;

  EXPECT_TRUE(OwnPage::IsNewTab(OwnPage::FileURL("rezuvid_newtab.html")));
  // Being a new tab is narrower than being an own page: this name counts, the prefs one below does
  // not.
  EXPECT_TRUE(OwnPage::IsNewTab(OwnPage::FileURL("rezuvid_ressources_2.html")));
  EXPECT_FALSE(OwnPage::IsNewTab(OwnPage::FileURL("rezuvid_prefs.html")));
  // The right file name is not enough on a web address.
  EXPECT_FALSE(OwnPage::IsNewTab("https://shop.test/rezuvid_newtab.html"));
  EXPECT_FALSE(OwnPage::IsNewTab(""));
}

TEST(OwnPagesTest, TextsFromAddressesAreEscapedAndHostsReadPlainly) {
  // The ampersand must not be escaped after the others, or &lt; would turn into &amp;lt;.
  EXPECT_EQ(OwnPage::HtmlEsc("<a href=\"x\">Tom & Jerry's</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(WebAddress::RawHost("https://WWW.Shop.test:8443/a?b#c"), "www.shop.test");
  // The user part has a colon too, so cutting at the first one would give user as the host.
  EXPECT_EQ(WebAddress::RawHost("https://user:pw@WWW.Shop.test:8443/a"), "www.shop.test");
  // Without a scheme the result is empty, not a guess.
  EXPECT_EQ(WebAddress::RawHost("shop.test"), "");
}

}  // namespace
