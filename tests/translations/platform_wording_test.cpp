// What the program shows on this platform: no text, in any language, speaks of the system
// the tables were first written for, and the table of wordings here stands in for the given
// texts in every language, French included.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cards/tour.h"
#include "commands/command_registry.h"
#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/resources.h"
#include "support/temp_home.h"
#include "translations/table_data.h"

namespace {

const std::regex& OtherSystem() {
  // Its names, and those of its keychain and PDF apps in the seven languages.
  static const std::regex words(
      R"(\bMacs?\b|\bMac[auo]\b|macOS|iCloud|Touch ID|Finder|⌘|⌥|\bCmd\b|Trousseau d.accès|Keychain Access|)"
      R"(Sleutelhangertoegang|Schlüsselbundverwaltung|Acceso a Llaveros|Accesso Portachiavi|Dostęp do łańcucha|Dostępu do łańcucha|)"
      R"(Aperçu|\bPreview\b|\bVorschau\b|Vista Previa|\bAnteprima\b|Podgląd|)"
      // its spreadsheet, phones, app launcher, apps folder and keychain; its browser where it is offered as ours.
      R"(\bNumbers\b|iPhone|iPad|Launchpad|Applications folder|dossier Applications|map Apps\b|map Programma|)"
      R"(Ordner „Programme“|carpeta Aplicaciones|cartella Applicazioni|folder(u|ze)? (Aplikacje|Programy)|)"
      R"(\b[Kk]eychain\b|Safari)");
  return words;
}

// The other system's names for the menus (and their Window and Quit items) in each language, where
// this desktop's differ; an ordinary word ("Weergave" is also a view) only where it names the menu.
const std::regex& OtherSystemIn(const std::string& code) {
  static const std::regex none("$^");
  // French names the View menu and the bookmarks as GNOME and every other French text here do.
  static const std::regex fr(R"(\bPrésentation\b|\bSignets?\b)");
  // The window of the settings is Preferences, and has no "No title bar" option.
  static const std::regex en(R"(Settings > Cloud|No title bar)");
  static const std::regex de(R"(\bAblage\b|\bDarstellung\b|\bStopp\b)");
  static const std::regex nl(R"(\bArchief\b|[Mm]enu (Weergave|Wijzig|Help)\b|\b(Weergave|Wijzig|Help) >|\bMinimaliseer\b)");
  static const std::regex es(R"(Visualizaci[óo]n|Preferencias)");
  static const std::regex it(R"(\bArchivio\b|[Mm]enu Vista\b|\bVista >|\bFerma\b)");
  if (code == "fr") return fr;
  if (code == "en") return en;
  if (code == "de") return de;
  if (code == "nl") return nl;
  if (code == "es") return es;
  if (code == "it") return it;
  return none;
}

std::string Named(const std::string& text, const std::string& code = "") {
  std::smatch found;
  if (std::regex_search(text, found, OtherSystem())) return found.str();
  return std::regex_search(text, found, OtherSystemIn(code)) ? found.str() : std::string();
}

// Every French text the tables know, as the code passes it (without the case mark).
std::vector<std::string> SourceTexts() {
  std::vector<std::string> texts;
  const std::string mark = "\xC2\xA6";
  for (const translations::Row& row : translations::Rows("en"))
    texts.push_back(row.key.rfind(mark, 0) == 0 ? row.key.substr(mark.size()) : row.key);
  for (const auto& [key, text] : translations::PlatformWordings("fr")) texts.push_back(key);
  return texts;
}

std::vector<std::string> PageNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DORV_SOURCE_DIR) + "/../resources/pages"))
    if (entry.path().extension() == ".html") names.push_back(entry.path().filename().string());
  return names;
}

class PlatformWordingTest : public ::testing::Test {
 protected:
  void TearDown() override { Loc::testing::Reset(); }
  void Use(const std::string& code) {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = code;
  }
  testsupport::TempHome home_;
};

TEST_F(PlatformWordingTest, NoShownTextNamesTheOtherSystem) {
  const std::vector<std::string> texts = SourceTexts();
  const std::vector<std::string> pages = PageNames();
  ASSERT_FALSE(pages.empty());
  for (const std::string& code : Loc::Supported()) {
    Use(code);
    SCOPED_TRACE("language " + code);
    for (const std::string& text : texts) {
      const std::string shown = Loc::T(text);
      EXPECT_EQ(Named(shown, code), "") << "text \"" << text << "\" shows \"" << shown << "\"";
    }
    for (const std::string& name : pages) {
      const std::string shown = Loc::Page(platform::Resource("pages/" + name));
      EXPECT_EQ(Named(shown, code), "") << "page " << name;
    }
    for (const std::string& step : Tour::Steps()) EXPECT_EQ(Named(step, code), "") << "tour step " << step;
  }
}

TEST_F(PlatformWordingTest, TheMenusAreNamedAsThisDesktopNamesThem) {
  // The menus, their Quit item and the Window menu's item that fills the screen with the window.
  const std::string maximise(CommandRegistry::Find("winzoom")->caption);
  const std::vector<std::string> menus = {"Fichier", "Édition", "Présentation", "Fenêtre", "Aide", "Quitter", maximise};
  struct Case {
    std::string code;
    std::vector<std::string> names;
  };
  for (const Case& c : std::vector<Case>{
           {"fr", {"Fichier", "Édition", "Affichage", "Fenêtre", "Aide", "Quitter", "Maximiser"}},
           {"en", {"File", "Edit", "View", "Window", "Help", "Quit", "Maximise"}},
           {"de", {"Datei", "Bearbeiten", "Ansicht", "Fenster", "Hilfe", "Beenden", "Maximieren"}},
           {"nl", {"Bestand", "Bewerken", "Beeld", "Venster", "Hulp", "Afsluiten", "Maximaliseren"}},
           {"es", {"Archivo", "Editar", "Ver", "Ventana", "Ayuda", "Salir", "Maximizar"}},
           {"it", {"File", "Modifica", "Visualizza", "Finestra", "Aiuto", "Esci", "Massimizza"}},
           {"pl", {"Plik", "Edytuj", "Widok", "Okno", "Pomoc", "Zakończ", "Maksymalizuj"}}}) {
    Use(c.code);
    for (std::size_t i = 0; i < menus.size(); ++i) EXPECT_EQ(Loc::T(menus[i]), c.names[i]) << c.code;
  }
}

TEST_F(PlatformWordingTest, EveryLanguageShowsTheWordingOfThisPlatform) {
  struct Case {
    std::string code, shown;
  };
  const std::string text = "Entrez le mot de passe de votre session Mac pour {1}.";
  for (const Case& c : std::vector<Case>{{"fr", "Entrez le mot de passe de votre session pour ouvrir le coffre."},
                                         {"en", "Enter your session password to ouvrir le coffre."},
                                         {"de", "Gib das Passwort deiner Sitzung ein, um ouvrir le coffre."}}) {
    Use(c.code);
    EXPECT_EQ(Loc::F(text, "ouvrir le coffre"), c.shown) << c.code;
  }
  Use("fr");
  // A text of no platform row stays as given; the pane title is a word of its own.
  EXPECT_EQ(Loc::T("Fermer"), "Fermer");
  EXPECT_EQ(Loc::T(" Afficher dans le Finder "), " Afficher dans le gestionnaire de fichiers ");
  const std::string page = Loc::Page("<html lang=\"fr\"><b>iCloud</b> 'fr-FR' « iCloud Drive »</html>");
  EXPECT_EQ(page, "<html lang=\"fr\"><b>Cloud</b> 'fr-FR' « iCloud Drive »</html>");
}

}  // namespace
