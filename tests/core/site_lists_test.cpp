/*
 * Checks the site lists kept beside the settings: the session, the pinned tabs, the www-only hosts
 * and the zoom per site each have a text file, while the never-save hosts are one comma-separated
 * setting inside reglages.txt. A test changes a list through the Settings functions, then compares
 * both the list in memory and the text on disk. To show that a call writes nothing, it deletes the
 * file first and checks that it stays away.
 */
#include "core/site_lists.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;
using List = std::vector<std::string>;

class SiteListsTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }
  // Both ends are included, so Numbered(2, 501) gives 500 lines, one host on each.
  static std::string Numbered(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "h" + std::to_string(i) + ".example\n";
    return text;
  }
  TempHome home_;
};

TEST_F(SiteListsTest, SessionIsAListFileOfTabs) {
  EXPECT_TRUE(Settings::SessionURLs().empty());  // no file yet
  // The second address has a blank before it and a TAB after it; both are trimmed before writing,
  // since a TAB separates fields in this file.
  ASSERT_TRUE(Settings::SaveSession({"https://a.example/", " https://b.example/\t"}));
  EXPECT_EQ(ReadText(Path("session.txt")), "onglet\thttps://a.example/\nonglet\thttps://b.example/\n");
  EXPECT_EQ(Settings::SessionURLs(), (List{"https://a.example/", "https://b.example/"}));
  ASSERT_TRUE(Settings::SaveSession({}));
  EXPECT_EQ(ReadText(Path("session.txt")), "");
}

TEST_F(SiteListsTest, PinnedTabsAreTrimmedAndEmptyLinesDropped) {
  // The third line holds only a TAB. It is empty once trimmed, so it is dropped like the blank
  // line before it.
  WriteText(Path("epingles.txt"), "  https://a.example/  \n\n\t\nhttps://b.example/\r\n");
  Settings::LoadPinned();
  EXPECT_EQ(Settings::Sites().PinnedURLs, (List{"https://a.example/", "https://b.example/"}));
  // Trimming touches only the ends: the space inside this address has to survive the save.
  Settings::Sites().PinnedURLs.push_back("https://c.example/?q=a b");
  ASSERT_TRUE(Settings::SavePinned());
  EXPECT_EQ(ReadText(Path("epingles.txt")), "https://a.example/\nhttps://b.example/\nhttps://c.example/?q=a b\n");
}

TEST_F(SiteListsTest, WwwOnlyHostsKeepTheNewest500) {
  for (int i = 1; i <= 500; ++i) Settings::WwwOnlyAdd("h" + std::to_string(i) + ".example");
  // The list is full at 500, so this addition pushes out the oldest host, h1. The name is stored
  // in small letters, as the file shows.
  Settings::WwwOnlyAdd("H501.Example");
  EXPECT_EQ(Settings::Sites().WwwOnlyHosts.size(), 500u);
  EXPECT_FALSE(Settings::WwwOnlyHas("h1.example"));
  EXPECT_TRUE(Settings::WwwOnlyHas("h501.EXAMPLE"));
  EXPECT_EQ(ReadText(Path("sites-www.txt")), Numbered(2, 501));
}

TEST_F(SiteListsTest, WwwOnlyHostInAnotherCaseChangesNothing) {
  Settings::WwwOnlyAdd("a.example");
  Settings::WwwOnlyAdd("b.example");
  // With the file gone, a needless write would bring it back. A host already listed in another
  // case, or an empty one, must cause none.
  fs::remove(Path("sites-www.txt"));
  Settings::WwwOnlyAdd("A.EXAMPLE");
  Settings::WwwOnlyAdd("");
  EXPECT_EQ(Settings::Sites().WwwOnlyHosts, (List{"a.example", "b.example"}));
  EXPECT_FALSE(fs::exists(Path("sites-www.txt")));  // nothing written
}

TEST_F(SiteListsTest, LongWwwOnlyFileIsReadWholeAndCutAtTheNextAddition) {
  WriteText(Path("sites-www.txt"), Numbered(1, 600));
  // No load call comes first: asking about a host is enough to have the file read, and reading
  // does not apply the limit of 500.
  EXPECT_TRUE(Settings::WwwOnlyHas("h1.example"));
  EXPECT_EQ(Settings::Sites().WwwOnlyHosts.size(), 600u);
  Settings::WwwOnlyAdd("new.example");
  EXPECT_EQ(Settings::Sites().WwwOnlyHosts.size(), 500u);
  // 600 hosts and the new one make 601, so the 101 oldest go and h102 becomes the first.
  EXPECT_EQ(Settings::Sites().WwwOnlyHosts.front(), "h102.example");
  EXPECT_EQ(ReadText(Path("sites-www.txt")), Numbered(102, 600) + "new.example\n");
}

TEST_F(SiteListsTest, SiteZoomFileKeepsOnlyZoomsInRange) {
  // Dropped are 0.25 and 3.5, which lie outside 0.3 to 3, the row without a host and the one
  // without a zoom. Both limits themselves are accepted, and a further field is ignored.
  WriteText(Path("zoom-sites.txt"),
            "low.example\t0.25\nhigh.example\t3.5\nmin.example\t0.3\nmax.example\t3\n\t1.2\nnozoom.example\n"
            "Mixed.Example\t1.5\tjunk\n");
  Settings::LoadSiteZoom();
  EXPECT_EQ(Settings::Sites().ZoomHosts, (List{"min.example", "max.example", "Mixed.Example"}));
  EXPECT_EQ(Settings::Sites().ZoomValues, (std::vector<double>{0.3, 3, 1.5}));
  EXPECT_EQ(Settings::ZoomForURL("https://www.mixed.example/page"), 1.5);
}

TEST_F(SiteListsTest, SiteZoomFollowsTheHostKey) {
  Settings::Browsing().DefaultZoom = 1.0;
  Settings::SetSiteZoom("https://www.Site.example/a", 1.2);
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "site.example\t1.2\n");
  EXPECT_EQ(Settings::ZoomForURL("http://site.example:80/b"), 1.2);  // bare and www. share one zoom
  EXPECT_EQ(Settings::ZoomForURL("https://other.example/"), 1.0);
  EXPECT_EQ(Settings::ZoomForURL(""), 1.0);

  Settings::SetSiteZoom("https://site.example/", 0.8);
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "site.example\t0.8\n");
  // A zoom within a hundredth of the default removes the site's row instead of storing it, so the
  // site follows the default again.
  Settings::SetSiteZoom("https://site.example/", 1.009);  // the default, near enough
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "");
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());

  Settings::SetSiteZoom("https://site.example/", 3);
  // Removing the file shows that the next two calls write nothing: neither a file address nor an
  // empty one gives a host to store a zoom under.
  fs::remove(Path("zoom-sites.txt"));
  Settings::SetSiteZoom("FILE:///tmp/a.html", 2);
  Settings::SetSiteZoom("", 2);
  EXPECT_FALSE(fs::exists(Path("zoom-sites.txt")));
  EXPECT_EQ(Settings::Sites().ZoomHosts, List{"site.example"});

  Settings::ClearSiteZoom();
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "");
}

TEST_F(SiteListsTest, NeverSaveMatchesWholeHostsOnly) {
  // The host is stored in small letters, and adding it again further down changes nothing and
  // saves nothing.
  Settings::NeverSaveAdd("Bank.Example");
  EXPECT_EQ(Settings::Privacy().NeverSave, "bank.example");
  EXPECT_NE(ReadText(Path("reglages.txt")).find("nosave\tbank.example\n"), std::string::npos);
  fs::remove(Path("reglages.txt"));
  Settings::NeverSaveAdd("bank.example");
  EXPECT_FALSE(testsupport::Exists(Path("reglages.txt")));  // nothing to save
  Settings::NeverSaveAdd("shop.example");
  EXPECT_EQ(Settings::Privacy().NeverSave, "bank.example,shop.example");

  EXPECT_TRUE(Settings::NeverSaveHas("SHOP.example"));
  EXPECT_FALSE(Settings::NeverSaveHas("example"));
  EXPECT_FALSE(Settings::NeverSaveHas("mybank.example"));  // only ends like a listed host
  // This text does occur in the joined setting "bank.example,shop.example", but it is not a whole
  // entry between commas, so a plain substring search would wrongly accept it.
  EXPECT_FALSE(Settings::NeverSaveHas("bank.example,shop"));
}

}  // namespace
