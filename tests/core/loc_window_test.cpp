#include "core/loc_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/canvas.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

class LocWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetTable("en", {
                                     {"Préférences", "Preferences"},
                                     {"Rechercher dans la page", "Find in page"},
                                     {"Fermer la recherche", "Close find"},
                                     {"Afficher la barre des favoris", "Show favourites bar"},
                                     {"Adresse de la page d’accueil", "Home page address"},
                                     {"Autres outils", "More tools"},
                                     {"Fermer", "Close"},
                                 });
    Settings::Language().AppLanguage = "en";
  }
  void TearDown() override {
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
};

TEST_F(LocWindowTest, TranslatesARealWindowsTitleCaptionsHintsAndTooltips) {
  platform::Window window;
  window.SetTitle("Préférences");
  platform::TextField field;
  field.SetPlaceholder("Rechercher dans la page");
  field.SetText("Fermer");  // what the user typed
  platform::PushButton close("✕"), fermer("Fermer");
  close.SetTooltip("Fermer la recherche");
  platform::CheckBox box("Afficher la barre des favoris");
  platform::Label label("Adresse de la page d’accueil");
  platform::Canvas tools, plain;
  tools.SetTooltip("Autres outils");
  field.PlaceIn(window, {8, 82, 280, 26});
  close.PlaceIn(window, {368, 81, 32, 28});
  fermer.PlaceIn(window, {400, 81, 80, 28});
  box.PlaceIn(window, {8, 120, 300, 24});
  label.PlaceIn(window, {8, 150, 300, 20});
  tools.PlaceIn(window, {0, 45, 32, 30});
  plain.PlaceIn(window, {40, 45, 32, 30});

  Loc::Window(window);
  EXPECT_EQ(window.Title(), "Preferences");
  EXPECT_EQ(field.Placeholder(), "Find in page");
  EXPECT_EQ(field.Text(), "Fermer");
  EXPECT_EQ(close.Caption(), "✕");  // no entry: stays as it is
  EXPECT_EQ(close.Tooltip(), "Close find");
  EXPECT_EQ(fermer.Caption(), "Close");
  EXPECT_EQ(box.Caption(), "Show favourites bar");
  EXPECT_EQ(label.Text(), "Home page address");
  EXPECT_EQ(tools.Tooltip(), "More tools");
  EXPECT_EQ(plain.Tooltip(), "");  // no tooltip stays none

  // In French the window stays as built.
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "fr";
  platform::Window french;
  french.SetTitle("Préférences");
  platform::PushButton again("Fermer");
  again.PlaceIn(french, {0, 0, 80, 28});
  Loc::Window(french);
  EXPECT_EQ(french.Title(), "Préférences");
  EXPECT_EQ(again.Caption(), "Fermer");
}

}  // namespace
