// The title a tab goes by.
#include "tabs/tab_title.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "support/french_test.h"

namespace {

using TabTitleTest = testsupport::FrenchTest;

// A title of spaces alone counts as blank, but a title that is used keeps its spaces, as " Titre "
// does. An empty address is treated like an own page.
TEST_F(TabTitleTest, ThePageTitleUnlessBlankThenNewTabForOwnPagesElseTheAddress) {
  EXPECT_EQ(TabTitles::Of("  ", OwnPage::FileURL("rezuvid_newtab.html")), "Nouvel onglet");
  EXPECT_EQ(TabTitles::Of("", ""), "Nouvel onglet");
  EXPECT_EQ(TabTitles::Of("", "https://a.test/x"), "https://a.test/x");
  EXPECT_EQ(TabTitles::Of(" Titre ", "https://a.test/"), " Titre ");
}

TEST_F(TabTitleTest, AHoveredTabShowsItsWholeTitleAndTheAddressOfAWebPage) {
  struct Case {
    std::string title, url, tip;
  };
  const std::string long_title(300, 'x');
  // Title and address go on separate lines, the title uncut. With a blank title the address stands
  // alone instead of appearing twice, and own pages show no address.
  for (const Case& c : {
           Case{long_title, "https://a.test/x", long_title + "\nhttps://a.test/x"},
           Case{"", "https://a.test/x", "https://a.test/x"},
           Case{"", OwnPage::FileURL("rezuvid_newtab.html"), "Nouvel onglet"},
           Case{"Historique", OwnPage::FileURL("rezuvid_history.html"), "Historique"},
           Case{"", "", "Nouvel onglet"},
       })
    EXPECT_EQ(TabTitles::Tooltip(c.title, c.url), c.tip) << c.url;
}

}  // namespace
