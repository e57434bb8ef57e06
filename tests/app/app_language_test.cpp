/*
 * Runs one test per language code, writing the code to a settings file in a temporary home,
 * loading it and building an App. The texts of the idle menu bar and of the desktop entry are then
 * compared with the translation tables. French texts serve as the lookup keys, so French itself
 * needs no table.
 */
#include <gtest/gtest.h>

#include "prefs/default_browser.h"

#include "app/app.h"
#include "core/loc.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "translations/table_data.h"

namespace {

// The program started in each language names its idle menus and commands in it.
class AppLanguageTest : public ::testing::TestWithParam<std::string> {};

std::string Expected(const std::string& lang, const std::string& french) {
  if (lang == "fr") return french;
  // A key may be stored bare or with a leading "¦"; the first row matching either form wins.
  for (const auto& row : translations::Rows(lang))
    if (row.key == french || row.key == "¦" + french) return row.value;
  // The marker makes the failed comparison name the key that has no row.
  return "(no key) " + french;
}

TEST_P(AppLanguageTest, IdleMenusSpeakTheChosenLanguage) {
  const std::string lang = GetParam();
  testsupport::TempHome home;
  testsupport::WriteText(home.DataHome() / "RezuVid/reglages.txt", "applang\t" + lang + "\n");
  // Settings are shared by the whole process, so the flag is cleared before loading this case's
  // file.
  Settings::Current().Loaded = false;
  Settings::Load();  // as the program's opening does
  Loc::testing::Reset();
  App app(testsupport::TestProfile());
  EXPECT_EQ(Loc::Lang(), lang);
  const auto bar = app.IdleMenuBar();
  EXPECT_EQ(bar->At(0)->Text, Expected(lang, "Fichier"));
  EXPECT_EQ(bar->At(1)->Text, Expected(lang, "Édition"));
  EXPECT_EQ(bar->At(2)->Text, Expected(lang, "Aide"));
  EXPECT_EQ(bar->At(0)->At(0)->Text, Expected(lang, "Nouvelle fenêtre"));
  EXPECT_EQ(bar->At(0)->At(1)->Text, Expected(lang, "Nouvelle fenêtre privée"));
  // Items are found by position: one inserted earlier in the menu shifts these indexes.
  EXPECT_EQ(bar->At(0)->At(7)->Text, Expected(lang, "Quitter"));
  EXPECT_EQ(bar->At(1)->At(5)->Text, Expected(lang, "Tout sélectionner"));
  EXPECT_EQ(bar->At(2)->At(0)->Text, Expected(lang, "Signaler un bug…"));
  // The launcher's actions too.
  std::string launcher = DefaultBrowser::DesktopEntryText("/opt/dorv-web");
  // The closing newline rejects a longer name that merely starts with the expected text.
  EXPECT_NE(launcher.find("Name=" + Expected(lang, "Nouvelle fenêtre privée") + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, AppLanguageTest,
                         ::testing::Values("fr", "en", "nl", "de", "es", "it", "pl"));

}  // namespace
