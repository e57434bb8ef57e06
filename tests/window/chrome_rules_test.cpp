// The rules by which the chrome follows the current tab.
#include "window/chrome_rules.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/own_page.h"
#include "support/french_test.h"
#include "tabs/tab_title.h"
#include "window/main_window.h"

namespace {

using ChromeRules::TabView;

class ChromeRulesTest : public testsupport::FrenchTest {
 protected:
  const std::string newtab_ = OwnPage::FileURL("rezuvid_newtab.html");
  const std::string error_page_ = OwnPage::FileURL("rezuvid_erreur.html");
  const std::string history_page_ = OwnPage::FileURL("rezuvid_historique.html");
};

TEST(ChromeRulesContentTop, FollowsTheBarsShownAndOnlyTheFindBarInAWebAppWindow) {
  struct Case {
    bool fav, pdf, find;
    int top;
  };
  for (const Case& c : {Case{false, false, false, 78}, Case{false, false, true, 110}, Case{false, true, false, 112},
                        Case{false, true, true, 144}, Case{true, false, false, 108}, Case{true, false, true, 140},
                        Case{true, true, false, 142}, Case{true, true, true, 174}}) {
    EXPECT_EQ(ChromeRules::ContentTop(false, c.fav, c.pdf, c.find), c.top) << c.fav << c.pdf << c.find;
    EXPECT_EQ(ChromeRules::ContentTop(true, c.fav, c.pdf, c.find), c.find ? 32 : 0);
  }
}

TEST_F(ChromeRulesTest, TitlesNameThePageThenTheProductOrTheWebAppFirst) {
  EXPECT_EQ(ChromeRules::WindowTitle("", TabTitles::Of("Bonjour", "https://a.test/")), "Bonjour \u2014 Dorv Web");
  EXPECT_EQ(ChromeRules::WindowTitle("Courrier", "Boîte"), "Courrier \u2014 Boîte");
}

TEST_F(ChromeRulesTest, TheAddressFieldShowsWhatTheTabStandsFor) {
  // The error page stands in for a failed address: that address, written every time.
  EXPECT_EQ(ChromeRules::AddressText({error_page_, "", "https://down.test/", "", false}, "https://down.test/"),
            "https://down.test/");
  // A load started from the new-tab page shows its target while it loads.
  EXPECT_EQ(ChromeRules::AddressText({newtab_, "", "", "https://next.test/", true}, ""), "https://next.test/");
  EXPECT_EQ(ChromeRules::AddressText({newtab_, "", "", "https://next.test/", true}, "HTTPS://NEXT.TEST/"),
            std::nullopt);
  // The program's pages show no address.
  EXPECT_EQ(ChromeRules::AddressText({history_page_, "", "", "", false}, "typed"), "");
  EXPECT_EQ(ChromeRules::AddressText({history_page_, "", "", "", false}, ""), std::nullopt);
  // A real page shows its address, written only when the text differs.
  EXPECT_EQ(ChromeRules::AddressText({"https://a.test/", "", "", "", false}, "https://b.test/"), "https://a.test/");
  EXPECT_EQ(ChromeRules::AddressText({"https://a.test/", "", "", "", false}, "https://A.test/"), std::nullopt);
  // An error recorded while the new-tab page itself shows does not take over the field.
  EXPECT_EQ(ChromeRules::AddressText({newtab_, "", "https://down.test/", "", false}, "x"), "");
}

TEST_F(ChromeRulesTest, SecurityAndStarTooltipsJudgeTheAddressTheTabStandsFor) {
  EXPECT_EQ(ChromeRules::SecurityTooltip(1), "Connexion sécurisée — cliquez pour voir le certificat");
  EXPECT_EQ(ChromeRules::SecurityTooltip(2), "Non sécurisé — cliquez pour en savoir plus");
  EXPECT_EQ(ChromeRules::SecurityTooltip(0), "Page du navigateur");
  EXPECT_EQ(ChromeRules::SecurityTooltip(3, "shop.test"), "Ouverte par shop.test");
  EXPECT_EQ(ChromeRules::StarTooltip("https://a.test/", true), "Retirer cette page des favoris");
  EXPECT_EQ(ChromeRules::StarTooltip("https://a.test/", false), "Ajouter cette page aux favoris");
  EXPECT_EQ(ChromeRules::StarTooltip(history_page_, false), "");
  EXPECT_EQ(ChromeRules::StarTooltip("", false), "");
}

}  // namespace
