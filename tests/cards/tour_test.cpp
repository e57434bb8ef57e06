#include "cards/tour.h"

#include <gtest/gtest.h>

#include <map>

#include "core/loc.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "translations/table_data.h"

namespace {

class TourStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { Loc::testing::Reset(); }
  void TearDown() override { Loc::testing::Reset(); }
};

TEST_F(TourStepsTest, FrenchRowsInTourOrder) {
  Settings::Language().AppLanguage = "fr";
  const std::vector<std::string> steps = Tour::Steps();
  // Picture in picture is left out: the web view has none.
  ASSERT_EQ(steps.size(), 33u);
  EXPECT_EQ(
      steps[0],
      "welcome|Bienvenue dans Dorv Web|Cette visite présente les fonctions du navigateur, une par une, en "
      "désignant chacune à l'écran. Avancez avec Suivant, revenez avec Précédent, ou arrêtez-la à tout "
      "moment.");
  EXPECT_EQ(steps[12].substr(0, 26), "favbar|Barre des favoris|V");
  EXPECT_EQ(
      steps[32],
      "end|Vous êtes prêt|Cette visite reste disponible à tout moment dans le menu Aide, et s'enrichit à "
      "chaque nouvelle fonction de Dorv Web.");
  for (const std::string& row : steps) {
    EXPECT_EQ(Text::Split(row, '|').size(), 3u) << row;
    EXPECT_FALSE(row.starts_with("pip|")) << row;
  }
}

TEST_F(TourStepsTest, OtherLanguagesTranslateTitlesAndTextsButNeverKeys) {
  Settings::Language().AppLanguage = "fr";
  const std::vector<std::string> french = Tour::Steps();
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  const Loc::Translations* table = Loc::Table();
  ASSERT_NE(table, nullptr);
  const std::vector<std::string> english = Tour::Steps();
  ASSERT_EQ(english.size(), french.size());
  // French shows some texts in their wording for this platform: back to their keys.
  std::map<std::string, std::string> given;
  for (const auto& [key, wording] : translations::PlatformWordings("fr")) given[wording] = key;
  auto key_of = [&](const std::string& shown) { return given.count(shown) ? given[shown] : shown; };
  for (std::size_t i = 0; i < french.size(); ++i) {
    const std::vector<std::string> fr = Text::Split(french[i], '|');
    const std::vector<std::string> en = Text::Split(english[i], '|');
    ASSERT_EQ(en.size(), 3u);
    EXPECT_EQ(en[0], fr[0]);
    // Every title and text is a key of the tables.
    EXPECT_EQ(en[1], Loc::Entry(*table, key_of(fr[1]))) << fr[0];
    EXPECT_EQ(en[2], Loc::Entry(*table, key_of(fr[2]))) << fr[0];
  }
}

TEST(TourCard, StaysTwelvePixelsInsideTheWindow) {
  struct Case {
    int x, left, width, expected;
  };
  const Case cases[] = {
      {300, 100, 1100, 300},  // fits
      {900, 100, 1100, 784},  // past the right edge: 100 + 1100 - 404 - 12
      {50, 100, 1100, 112},   // past the left edge
      {150, 100, 300, 112},   // narrower than the card: the left margin wins
  };
  for (const Case& c : cases) EXPECT_EQ(Tour::ClampCardX(c.x, c.left, c.width, 404), c.expected) << c.x;
}

}  // namespace
