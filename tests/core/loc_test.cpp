#include "core/loc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language_choice.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "support/temp_home.h"
#include "translations/table_data.h"

namespace {

using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;

// A few rows of the English table, the marked pairs among them.
Loc::Translations English() {
  return {
      {"Fermer", "Close"},
      {"Ko", "KB"},
      {" o", " B"},
      {"¦Dossier", "Folder"},
      {"¦dossier", "folder"},
      {"sur", "of"},
      {"¦sur", "of"},
      {"Il reste {1} minutes", "{1} minutes left"},
      {"{1} sur {2}", "{1} of {2}"},
      {"Nouvel onglet", "New tab"},
      {"Annuler", "Cancel"},
      {"Préférences", "Preferences"},
      {"Afficher la barre des favoris", "Show favourites bar"},
      {"Adresse de la page d’accueil", "Home page address"},
      {"Rechercher", "Search"},
  };
}

class LocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Use("en");
  }
  void TearDown() override { Loc::testing::Reset(); }

  // A new run whose settings choose the language.
  void Use(const std::string& code, std::vector<std::string> preferred = {}) {
    Loc::testing::Reset();
    Loc::testing::SetTable("en", English());
    Loc::testing::SetTable("nl", {{"Fermer", "Sluiten"}});
    Loc::testing::SetPreferredLanguages(std::move(preferred));
    Settings::Language().AppLanguage = code;
  }

  TempHome home_;
};

TEST_F(LocTest, TranslatesTextsKeepingTheirOuterBlanks) {
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"Fermer", "Close"},
      {"  Fermer ", "  Close "},
      {"\tFermer\n", "\tClose\n"},
      {"Pas dans la table", "Pas dans la table"},
      {"fermer", "fermer"},  // keys compare with their letter case
      {"", ""},
      {"   ", "   "},
      {" Ko", " KB"},  // the trimmed text is the key, the blank stays in front
      {" o", " B"},    // the text as passed is the key
      {"o", "o"},
      {"Dossier", "Folder"},
      {"dossier", "folder"},
      {"sur", "of"},
      {" sur ", " of "},
  };
  for (const auto& c : cases) EXPECT_EQ(Loc::T(c.text), c.expected) << "[" << c.text << "]";
}

TEST_F(LocTest, FrenchLeavesEveryTextAlone) {
  Use("fr");
  for (const char* text : {"Fermer", "  Fermer ", " o", "Dossier", "sur", "", "  "})
    EXPECT_EQ(Loc::T(text), text);
  // French has a table only for the texts worded for this platform.
  ASSERT_NE(Loc::Table(), nullptr);
  EXPECT_EQ(Loc::Table()->size(), translations::PlatformWordings("fr").size());
  EXPECT_EQ(Loc::F("Il reste {1} minutes", "5"), "Il reste 5 minutes");
}

TEST_F(LocTest, ATextTheTableLacksIsShownInFrench) {
  Use("de");
  EXPECT_EQ(Loc::Lang(), "de");
  ASSERT_NE(Loc::Table(), nullptr);
  EXPECT_EQ(Loc::T("Pas dans la table"), "Pas dans la table");
  EXPECT_EQ(Loc::Page("<b>Pas dans la table</b>"), "<b>Pas dans la table</b>");
}

TEST_F(LocTest, EntryPrefersTheMarkedKey) {
  Loc::Translations table = {{"Favori", "plain"}, {"¦Favori", "Favourite"}, {"Seul", "Alone"}};
  EXPECT_EQ(Loc::Entry(table, "Favori"), "Favourite");
  EXPECT_EQ(Loc::Entry(table, "Seul"), "Alone");
  EXPECT_EQ(Loc::Entry(table, "Absent"), "");
}

TEST_F(LocTest, FillsPlaceholdersInTurn) {
  struct Case {
    std::string text;
    std::vector<std::string> values;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Il reste {1} minutes", {"5"}, "5 minutes left"},
      {"Il reste {1} minutes", {"5", "extra"}, "5 minutes left"},  // values beyond the last are ignored
      {"Il reste {1} minutes", {}, "{1} minutes left"},            // a placeholder without value stays
      {"{1} sur {2}", {"3"}, "3 of {2}"},
      {"{1} sur {2}", {"3", "9"}, "3 of 9"},
      {"{1}", {"{2}", "x"}, "x"},                                   // an inserted value is filled in turn
      {"{1} {1}", {"a{1}"}, "a{1} a{1}"},                           // but not by its own placeholder
      {"Il reste {1} minutes", {"Fermer"}, "Fermer minutes left"},  // values are not translated
  };
  for (const auto& c : cases) EXPECT_EQ(Loc::F(c.text, c.values), c.expected) << c.text;
  // The same through the variadic form.
  EXPECT_EQ(Loc::F("{1} sur {2}", std::string("3"), "9"), "3 of 9");
  EXPECT_EQ(Loc::F("{1} sur {2}"), "{1} of {2}");
}

TEST_F(LocTest, DecidesTheLanguageFromTheSettingThenThePreferredList) {
  struct Case {
    std::string setting;
    std::vector<std::string> preferred;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"de", {"fr-FR", "en-GB"}, "de"},
      {"", {"ja-JP", "fr-CA", "en-US"}, "fr"},
      {"", {"zh-Hans-CN"}, "en"},
      {"pt", {"nl-BE", "en-GB"}, "nl"},  // an unsupported choice: the list decides
      {"pt", {}, "en"},
      {"", {}, "en"},
      {"", {"pt_BR", "IT-it"}, "it"},
      {"", {"pl_PL.UTF-8"}, "pl"},
      {"es", {}, "es"},
  };
  for (const auto& c : cases) {
    Use(c.setting, c.preferred);
    EXPECT_EQ(Loc::Lang(), c.expected) << "setting [" << c.setting << "]";
  }
}

TEST_F(LocTest, TheFirstDecisionReadsTheLoadedSettingsAndNeverLoadsThem) {
  WriteText(Settings::DataFolder() / "reglages.txt", "applang\tit\n");
  Loc::testing::Reset();
  Settings::Current().Loaded = false;
  Settings::Language().AppLanguage = "";
  Loc::testing::SetPreferredLanguages({"de-DE"});
  EXPECT_EQ(Loc::Lang(), "de");
  EXPECT_FALSE(Settings::Current().Loaded);
  Loc::testing::Reset();
  Settings::Load();
  EXPECT_EQ(Loc::Lang(), "it");
  EXPECT_EQ(Loc::Locale(), "it-IT");
}

TEST_F(LocTest, TheLanguageHoldsForTheRunWhateverIsChosen) {
  Use("de");
  ASSERT_EQ(Loc::Lang(), "de");
  Settings::Language().AppLanguage = "nl";
  EXPECT_EQ(Loc::Lang(), "de");
  Loc::Choose("es");
  EXPECT_EQ(Loc::Lang(), "de");
  EXPECT_EQ(Settings::Language().AppLanguage, "es");
}

TEST_F(LocTest, ChooseSavesTheSettingForTheNextRun) {
  auto file = Settings::DataFolder() / "reglages.txt";
  Loc::Choose("nl");
  EXPECT_NE(ReadText(file).find("\napplang\tnl\n"), std::string::npos);
  Loc::Choose("");
  EXPECT_NE(ReadText(file).find("\napplang\t\n"), std::string::npos);
}

TEST_F(LocTest, ChooseKeepsTheOtherSettingsOfAnUnreadFile) {
  WriteText(Settings::DataFolder() / "reglages.txt", "home\thttps://example.org/\napplang\t\n");
  Settings::Current().Loaded = false;
  Settings::Browsing().HomeURL = "";
  Loc::Choose("pl");
  std::string written = ReadText(Settings::DataFolder() / "reglages.txt");
  EXPECT_NE(written.find("home\thttps://example.org/\n"), std::string::npos);
  EXPECT_NE(written.find("\napplang\tpl\n"), std::string::npos);
}

TEST_F(LocTest, LanguagesNamesAndLocales) {
  EXPECT_EQ(Loc::Supported(), (std::vector<std::string>{"fr", "en", "nl", "de", "es", "it", "pl"}));
  const std::vector<std::pair<std::string, std::string>> names = {
      {"fr", "Français"}, {"en", "English"}, {"nl", "Nederlands"}, {"de", "Deutsch"}, {"es", "Español"},
      {"it", "Italiano"}, {"pl", "Polski"},  {"pt", "pt"},         {"", ""}};
  for (const auto& [code, name] : names) EXPECT_EQ(Loc::LanguageName(code), name);

  const std::vector<std::pair<std::string, std::string>> locales = {
      {"fr", "fr-BE"}, {"en", "en-GB"}, {"nl", "nl-BE"}, {"de", "de-DE"},
      {"es", "es-ES"}, {"it", "it-IT"}, {"pl", "pl-PL"}};
  for (const auto& [code, locale] : locales) {
    Use(code);
    EXPECT_EQ(Loc::Locale(), locale);
  }
}

TEST_F(LocTest, LongDateInEveryLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fr", "5 mars 2024"},        {"en", "5 March 2024"}, {"nl", "5 maart 2024"}, {"de", "5. März 2024"},
      {"es", "5 de marzo de 2024"}, {"it", "5 marzo 2024"}, {"pl", "5 marca 2024"}};
  for (const auto& [code, expected] : cases) {
    Use(code);
    EXPECT_EQ(Loc::LongDate(5, 3, 2024), expected) << code;
    EXPECT_EQ(Loc::LongDate(5, 13, 2024), "5/13/2024") << code;
    EXPECT_EQ(Loc::LongDate(5, 0, 2024), "5/0/2024") << code;
  }
  Use("pl");
  EXPECT_EQ(Loc::LongDate(1, 9, 2025), "1 września 2025");
  EXPECT_EQ(Loc::LongDate(31, 12, 1999), "31 grudnia 1999");
  Use("en");
  EXPECT_EQ(Loc::LongDate(12, 1, 12345), "12 January 12345");  // no digit grouping
}

// A window with a title and a list of controls, as the window layer shows it to Loc.
class StandInWindow : public Loc::TranslatableWindow {
 public:
  struct Control {
    Kind kind;
    std::string text;     // caption, label text or hint
    std::string content;  // what a text field holds
    std::string tooltip;
  };
  std::string title;
  std::vector<Control> controls;

  std::string Title() const override { return title; }
  void SetTitle(const std::string& t) override { title = t; }
  std::size_t ControlCount() const override { return controls.size(); }
  Kind ControlKind(std::size_t i) const override { return controls[i].kind; }
  std::string FixedText(std::size_t i) const override { return controls[i].text; }
  void SetFixedText(std::size_t i, const std::string& t) override { controls[i].text = t; }
  std::string Tooltip(std::size_t i) const override { return controls[i].tooltip; }
  void SetTooltip(std::size_t i, const std::string& t) override {
    EXPECT_FALSE(t.empty()) << "an empty tooltip is left alone";
    controls[i].tooltip = t;
  }
};

StandInWindow PrefsLikeWindow() {
  using Kind = Loc::TranslatableWindow::Kind;
  StandInWindow w;
  w.title = "Préférences";
  w.controls = {
      {Kind::PushButton, "Annuler", "", "Fermer"},
      {Kind::CheckBox, "Afficher la barre des favoris", "", ""},
      {Kind::Label, "Adresse de la page d’accueil", "", ""},
      {Kind::TextField, "Rechercher", "Fermer", "Nouvel onglet"},
      {Kind::Other, "Fermer", "", "Annuler"},  // a list box: only its tooltip is fixed text
  };
  return w;
}

TEST_F(LocTest, WindowTranslatesTitleCaptionsHintsAndTooltips) {
  StandInWindow w = PrefsLikeWindow();
  Loc::Window(&w);
  EXPECT_EQ(w.title, "Preferences");
  EXPECT_EQ(w.controls[0].text, "Cancel");
  EXPECT_EQ(w.controls[0].tooltip, "Close");
  EXPECT_EQ(w.controls[1].text, "Show favourites bar");
  EXPECT_EQ(w.controls[1].tooltip, "");
  EXPECT_EQ(w.controls[2].text, "Home page address");
  EXPECT_EQ(w.controls[3].text, "Search");
  EXPECT_EQ(w.controls[3].content, "Fermer");  // what the user typed is never translated
  EXPECT_EQ(w.controls[3].tooltip, "New tab");
  EXPECT_EQ(w.controls[4].text, "Fermer");
  EXPECT_EQ(w.controls[4].tooltip, "Cancel");

  Loc::Window(nullptr);  // no window: nothing happens
}

TEST_F(LocTest, WindowInFrenchStaysAsBuilt) {
  Use("fr");
  StandInWindow w = PrefsLikeWindow();
  Loc::Window(&w);
  EXPECT_EQ(w.title, "Préférences");
  EXPECT_EQ(w.controls[0].text, "Annuler");
  EXPECT_EQ(w.controls[0].tooltip, "Fermer");
}

}  // namespace

namespace {

// The tables built into the program answer through the lookup, blanks and marks included.
TEST(LocBuiltInTablesTest, EnglishExamplesThroughTheRealTable) {
  testsupport::TempHome home;
  Loc::testing::Reset();
  Settings::Current().Loaded = false;
  Settings::Load();
  Settings::Language().AppLanguage = "en";
  struct Case {
    const char* french;
    const char* english;
  } cases[] = {
      {"Fermer", "Close"},   {"  Fermer ", "  Close "}, {" Ko", " KB"},
      {" o", " B"},          {"Dossier", "Folder"},     {"dossier", "folder"},
      {"sur", "of"},         {"pas une clé", "pas une clé"},
  };
  for (const auto& c : cases) EXPECT_EQ(Loc::T(c.french), c.english) << c.french;
  EXPECT_EQ(Loc::F("Il reste {1} minutes", {"5"}), "5 minutes left");
}

}  // namespace
