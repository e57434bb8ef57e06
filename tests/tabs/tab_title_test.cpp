// The title a tab goes by.
#include "tabs/tab_title.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "support/french_test.h"

namespace {

using TabTitleTest = testsupport::FrenchTest;

TEST_F(TabTitleTest, ThePageTitleUnlessBlankThenNewTabForOwnPagesElseTheAddress) {
  EXPECT_EQ(TabTitles::Of("  ", OwnPage::FileURL("rezuvid_newtab.html")), "Nouvel onglet");
  EXPECT_EQ(TabTitles::Of("", ""), "Nouvel onglet");
  EXPECT_EQ(TabTitles::Of("", "https://a.test/x"), "https://a.test/x");
  EXPECT_EQ(TabTitles::Of(" Titre ", "https://a.test/"), " Titre ");
}

}  // namespace
