// The menu bars of real main windows: every menu and item of the browser and
// web-app bars, the entries the refresh makes anew, enablement, the
// dispatcher on a window, and one bar shared with the application and the
// secondary windows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <regex>
#include <set>

#include "app/app.h"
#include "cards/tour.h"
#include "commands/command_registry.h"
#include "commands/command_rules.h"
#include "commands/menu_items.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_developer.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "platform/application.h"
#include "platform/window_menu_bar.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "tab/browser_tab.h"
#include "translations/table_data.h"
#include "webapps/webapps.h"
#include "window/main_window.h"
#include "window/menu_windows.h"

namespace {

using platform::MenuItem;
using testsupport::MainWindowMenusTest;

// A French text in the language of the run, as the table gives it (blanks around it kept).
std::string Translated(const std::string& lang, const std::string& french) {
  // Blanks around the text are set aside for the lookup and put back after it: "À propos de " is
  // looked up as "À propos de" and keeps its last blank, so a name can follow it. A text of blanks
  // alone has no core and comes back unchanged.
  const std::size_t begin = french.find_first_not_of(' ');
  if (begin == std::string::npos) return french;
  const std::size_t end = french.find_last_not_of(' ') + 1;
  const std::string core = french.substr(begin, end - begin);
  // A text worded differently here shows that wording, French included.
  const auto& here = translations::PlatformWordings(lang);
  if (auto it = here.find(core); it != here.end()) return french.substr(0, begin) + it->second + french.substr(end);
  // French is the language of the keys themselves, so apart from the platform wordings above it
  // needs no lookup.
  if (lang == "fr") return french;
  // The key marked with "¦" is tried over the whole table before the plain one, so a marked row
  // wins wherever it stands.
  for (const std::string& key : {"¦" + core, core})
    for (const auto& row : translations::Rows(lang))
      if (row.key == key) return french.substr(0, begin) + row.value + french.substr(end);
  // A text without a row is expected in French. Such an expectation can't reveal a missing
  // translation, which is why the English run also checks some literal captions.
  return french;
}

// The menu as lines: "caption|tag|shortcut" (the edit name after "=" for an
// edit item, and the kind of an application-menu item), "-" for a
// separator, a submenu's title with ">" and its entries indented.
void Describe(const MenuItem& menu, const std::string& indent, std::vector<std::string>& out) {
  // Walks the menu depth first in its own order, so comparing the lines also compares the order of
  // the items and their nesting.
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    const MenuItem& item = *menu.At(i);
    if (item.IsSeparator()) {
      out.push_back(indent + "-");
    } else if (item.IsMenu()) {
      out.push_back(indent + item.Text + ">");
      Describe(item, indent + "  ", out);
    } else {
      // An edit item is told by its EditName and shows that in place of a tag. An item with
      // neither leaves the field empty, as in "Quitter||Cmd-Q|quit".
      std::string line = indent + item.Text + "|" + (item.EditName.empty() ? item.Tag : "=" + item.EditName) + "|" +
                         item.Shortcut;
      if (item.Kind == platform::MenuItemKind::AppMenu) line += "|app";
      if (item.Kind == platform::MenuItemKind::Preferences) line += "|prefs";
      if (item.Kind == platform::MenuItemKind::Quit) line += "|quit";
      out.push_back(line);
    }
  }
}

std::vector<std::string> Lines(const MenuItem& menu) {
  std::vector<std::string> out;
  Describe(menu, "", out);
  return out;
}

// Only the top level is read: one title per menu of the bar, in order.
std::vector<std::string> Titles(const MenuItem& bar) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < bar.Count(); ++i) out.push_back(bar.At(i)->Text);
  return out;
}

// The lines of the tables with their captions in the run's language.
std::vector<std::string> InLanguage(const std::string& lang, const std::vector<std::string>& french) {
  std::vector<std::string> out;
  for (const std::string& line : french) {
    // Each line is cut into indent, caption and the rest. "  Surligner en vert|hlg|" has indent 2,
    // its caption ends at the first "|", and "|hlg|" is kept as it is; a submenu's title ends at
    // ">". A line must hold something other than blanks, or substr would throw.
    const std::size_t indent = line.find_first_not_of(' ');
    const std::size_t end = line.find_first_of("|>", indent);
    const std::string caption = line.substr(indent, end == std::string::npos ? std::string::npos : end - indent);
    // A separator stays "-" in every language. With neither "|" nor ">" in the line, end is npos:
    // the caption is then the whole line and nothing is appended.
    out.push_back(line.substr(0, indent) + (caption == "-" ? caption : Translated(lang, caption)) +
                  (end == std::string::npos ? "" : line.substr(end)));
  }
  return out;
}

// Twenty-six lines, indices 0 to 25. The last separator leads to the application's items, which
// the bar holds from index 26 on and the window shows in a menu of their own.
const std::vector<std::string> kFileMenu = {
    "Nouvel onglet|newtab|Cmd-T",
    "Nouvelle fenêtre|newwindow|Cmd-N",
    "Nouvelle fenêtre privée|newprivate|Cmd-Shift-N",
    "Ouvrir un fichier…|openfile|Cmd-O",
    "Rouvrir l'onglet fermé|reopen|Cmd-Shift-T",
    "Fermer l'onglet|closetab|Cmd-W",
    "Fermer la fenêtre|closewindow|Cmd-Shift-W",
    "-",
    "Enregistrer la page sous…|savepage|Cmd-S",
    "Exporter au format PDF…|pdf|",
    "Capturer la page…|capture|",
    "Imprimer…|print|Cmd-P",
    "Ouvrir dans Aperçu|openpreview|",
    "Ouvrir dans Dorv Zelto|openzelto|",
    "Télécharger le PDF|savepdfdl|",
    "-",
    "Téléchargements|downloads|Cmd-J",
    "Tous les téléchargements|alldownloads|Cmd-Shift-J",
    "Reprendre un téléchargement…|resumefile|",
    "-",
    "Importer depuis un autre navigateur…|importdata|",
    "Exporter les favoris et l'historique…|exportdata|",
    "Mots de passe…|passwords|",
    "Remplir le mot de passe|autofill|Cmd-Shift-L",
    "Ouvrir dans le navigateur par défaut|external|",
    "-",
};

// The items with "=" carry an edit action instead of a command tag; the others go through the
// dispatcher by their tag.
const std::vector<std::string> kEditMenu = {
    "Annuler|=EditUndo|Cmd-Z",
    "-",
    "Couper|=EditCut|Cmd-X",
    "Copier|=EditCopy|Cmd-C",
    "Coller|=EditPaste|Cmd-V",
    "Supprimer|=EditClear|",
    "Tout sélectionner|=EditSelectAll|Cmd-A",
    "-",
    "Copier le lien de la page|copylink|Cmd-Shift-K",
    "Partager la page…|share|",
    "Code QR de la page…|qr|",
    "-",
    "Rechercher dans la page…|find|Cmd-F",
    "Occurrence suivante|findnext|Cmd-G",
    "Occurrence précédente|findprev|Cmd-Shift-G",
};

// The checks of the shown menu count in this order: 8 is zoom in and 17 is reading aloud. An entry
// added before them moves those numbers. The indented lines belong to the submenu above them and
// take no index here.
const std::vector<std::string> kViewMenu = {
    "Personnaliser la barre d'outils…|customizetoolbar|",
    "-",
    "Afficher la barre des favoris|togglefavbar|Cmd-Shift-B",
    "-",
    "Actualiser|reload|Cmd-R",
    "Actualiser sans utiliser le cache|reloadorigin|Cmd-Shift-R",
    "Arrêter|stop|Cmd-.",
    "-",
    "Zoom avant|zoomin|Cmd-+",
    "Zoom arrière|zoomout|Cmd--",
    "Taille réelle|zoomreset|Cmd-0",
    "-",
    "Afficher la vue d'ensemble des onglets|taboverview|Cmd-Shift-O",
    "Rechercher dans les onglets…|tabsearch|Cmd-Shift-A",
    "Mode lecture|reader|Cmd-Opt-R",
    "Image dans l'image|pip|Cmd-Shift-P",
    "Vue scindée|split|Cmd-Shift-E",
    "Lire la page à voix haute|readaloud|Cmd-Opt-L",
    "Surlignage et notes>",
    "  Surligner en jaune|hly|",
    "  Surligner en vert|hlg|",
    "  Surligner en rose|hlp|",
    "  Surligner en bleu|hlb|",
    "  -",
    "  Ajouter une note à la sélection…|hlnote|",
    "  -",
    "  Afficher tous les surlignages et notes|shownotes|",
    "  -",
    "  Effacer les surlignages et notes de la page|hlclear|",
    "Réglages du site…|siteperms|",
    "-",
    "Aller à la barre d'adresse|focusaddress|Cmd-L",
    "Informations sur le site et certificat|siteinfo|Cmd-I",
    "-",
    "Plein écran|fullscreen|Ctrl-Cmd-F",
};

// Seven entries, so the recent pages begin at index 7; index 5 is the clearing of the history.
// Both numbers are used by the tests below.
const std::vector<std::string> kHistoryFixed = {
    "Page précédente|back|Opt-Left",
    "Page suivante|forward|Opt-Right",
    "Accueil|home|Cmd-Shift-H",
    "-",
    "Afficher tout l'historique|showhistory|Cmd-Y",
    "Effacer l'historique|clearhist|Cmd-Shift-Delete",
    "-",
};

// Five entries, so the user's folders and favorites begin at index 5.
const std::vector<std::string> kFavoritesFixed = {
    "Ajouter cette page aux favoris|togglefav|Cmd-D",
    "Modifier ce favori…|editcurrentfav|",
    "Nouveau dossier de favoris…|newfavfolder|",
    "Gérer les favoris…|managefavs|Cmd-Opt-B",
    "-",
};

// Order matters inside the submenus too, where separators count: "iPhone" is index 3 of the user
// agents and "iPad (820 × 1180)" is index 4 of the screen sizes.
const std::vector<std::string> kDevMenu = {
    "Ouvrir la page avec>",
    "Agent d'utilisateur>",
    "  Par défaut|devua:default|",
    "  -",
    "  Mac|devua:safari|",
    "  iPhone|devua:iphone|",
    "  iPad|devua:ipad|",
    "  Google Chrome|devua:chrome|",
    "  Microsoft Edge|devua:edge|",
    "  Firefox|devua:firefox|",
    "  -",
    "  Autre…|devuaother|",
    "-",
    "Service workers de la page…|devsw|",
    "-",
    "Passer en mode conception adaptative|devresponsive|Ctrl-Cmd-R",
    "Taille de l'écran adaptative>",
    "  Désactivé (taille de la fenêtre)|devrwd:off|",
    "  -",
    "  iPhone SE (375 × 667)|devrwd:iphonese|",
    "  iPhone 15 Pro (393 × 852)|devrwd:iphone15|",
    "  iPad (820 × 1180)|devrwd:ipad|",
    "  iPad Pro 12,9″ (1024 × 1366)|devrwd:ipadpro|",
    "  Ordinateur portable (1280 × 800)|devrwd:laptop|",
    "-",
    "Connecter l'inspecteur web|devinspector|Cmd-Opt-Shift-I",
    "Afficher la console JavaScript|devconsole|Cmd-Opt-C",
    "Afficher le code source de la page|devsource|Cmd-Opt-U",
    "Afficher les ressources de la page|devresources|Cmd-Opt-A",
    "-",
    "Démarrer l'enregistrement chronologique|devtimeline|Cmd-Opt-Shift-T",
    "Démarrer la sélection d'éléments|devselect|Cmd-Shift-C",
    "-",
    "Vider les caches|devclearcache|Cmd-Opt-E",
    "Journal des téléchargements|devdllog|",
    "-",
    "Langue de l'app>",
    "  Automatique (langue du Mac)|applang:|",
    "  -",
    "  Français|applang:fr|",
    "  English|applang:en|",
    "  Nederlands|applang:nl|",
    "  Deutsch|applang:de|",
    "  Español|applang:es|",
    "  Italiano|applang:it|",
    "  Polski|applang:pl|",
    "Web Apps>",
    "  Installer cette page comme Web App…|devappinstall|",
    "  Gérer les Web Apps…|devappmanage|",
    "Réglages Développeur…|devsettings|",
    "Identité du navigateur (User-Agent)…|uainfo|",
};

// Six entries, so the entry of tab n stands at index 6 + n.
const std::vector<std::string> kWindowFixed = {
    "Réduire|winmin|Cmd-M", "Maximiser|winzoom|", "-", "Onglet précédent|prevtab|Cmd-Shift-[",
    "Onglet suivant|nexttab|Cmd-Shift-]", "-",
};

// The first list is taken by value: the copy grows and the shared tables stay as they are.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BrowserBarTest : public MainWindowMenusTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BrowserBarTest, HoldsEveryMenuAndItemInTheLanguageOfTheRun) {
  const std::string lang = GetParam();
  // Set before the window opens, so that its bar is built with captions in the language under
  // test.
  Settings::Language().AppLanguage = lang;
  Settings::Developer().ShowDevMenu = true;
  MainWindow* window = Open();
  auto bar = window->Menus().Bar();
  ASSERT_TRUE(bar);
  window->Menus().Refresh();  // the bar was built before the first tab opened
  EXPECT_EQ(Titles(*bar), InLanguage(lang, {"Fichier", "Édition", "Présentation", "Historique", "Favoris",
                                            "Développement", "Fenêtre", "Aide"}));
  // The product name is appended after the translation. Passed through InLanguage, the caption
  // would be looked up with the name in it and not be found under "À propos de".
  const std::string about = Translated(lang, "À propos de ") + "Dorv Web|about||app";
  EXPECT_EQ(Lines(*bar->At(0)),
            Join(InLanguage(lang, kFileMenu),
                 {about, Translated(lang, "Rechercher des mises à jour…") + "|checkupdate||app",
                  Translated(lang, "Préférences…") + "|prefs|Cmd-,|prefs", Translated(lang, "Quitter") + "||Cmd-Q|quit"}));
  // Undo is the Edit menu's own sense of "Annuler", which is Cancel on a button.
  std::vector<std::string> edit = InLanguage(lang, kEditMenu);
  // InLanguage has looked up "Annuler" and so given the button's word. The row "Édition : Annuler"
  // holds the other sense, and the whole first line is replaced with it.
  if (lang != "fr") edit[0] = Translated(lang, "Édition : Annuler") + "|=EditUndo|Cmd-Z";
  EXPECT_EQ(Lines(*bar->At(1)), edit);
  EXPECT_EQ(Lines(*bar->At(2)), InLanguage(lang, kViewMenu));
  // The changing parts after the fixed ones: no history, no favorites, the one new tab.
  EXPECT_EQ(Lines(*bar->At(3)), InLanguage(lang, Join(kHistoryFixed, {"(historique vide)|none|"})));
  EXPECT_EQ(Lines(*bar->At(4)), InLanguage(lang, Join(kFavoritesFixed, {"(aucun favori)|none|"})));
  EXPECT_EQ(Lines(*bar->At(5)), InLanguage(lang, kDevMenu));
  EXPECT_EQ(Lines(*bar->At(6)), InLanguage(lang, Join(kWindowFixed, {"Nouvel onglet|tab:0|"})));
  EXPECT_EQ(Lines(*bar->At(7)),
            Join({Translated(lang, "Visite guidée de ") + "Dorv Web…|tour|"},
                 InLanguage(lang, {"-", "Signaler un bug…|feedbackbug|", "Proposer une nouvelle fonction…|feedbackidea|"})));
  // The expectations above come from the same table as the menus and fall back to French. These
  // literal words would catch a lookup that fails on both sides.
  if (lang == "en") {
    EXPECT_EQ(bar->At(0)->At(0)->Text, "New tab");
    EXPECT_EQ(bar->At(1)->At(0)->Text, "Undo");
    EXPECT_EQ(Loc::T("Annuler"), "Cancel");
    EXPECT_EQ(bar->At(0)->At(26)->Text, "About Dorv Web");
    EXPECT_EQ(bar->At(7)->At(0)->Text, "Guided tour of Dorv Web…");
  }

  // As the window shows it: the application's items first, under its name.
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  auto shown = platform::menu_bar_testing::Shown(*window);
  ASSERT_EQ(shown.size(), 9u);
  EXPECT_EQ(shown[0].caption, "Dorv Web");
  std::vector<std::string> app_menu;
  // A separator is shown with the caption "-" and no key, hence the "-|" entries in the expected
  // list.
  for (const auto& e : shown[0].entries) app_menu.push_back(e.caption + "|" + e.accel);
  // The keys in the interface's words, whatever the desktop's language.
  const std::string shift = Translated(lang, "Maj") + "+";
  // Pins the word itself: shift comes from the table, and a wrong row there would otherwise be
  // wrong on both sides of the comparisons below.
  EXPECT_EQ(shift, lang == "fr" ? "Maj+" : "Shift+");
  EXPECT_EQ(app_menu, (std::vector<std::string>{Translated(lang, "À propos de ") + "Dorv Web|",
                                                Translated(lang, "Rechercher des mises à jour…") + "|", "-|",
                                                Translated(lang, "Préférences…") + "|Ctrl+,", "-|",
                                                Translated(lang, "Quitter") + "|Ctrl+Q"}));
  // The application's menu takes place 0 in what is shown, so each menu of the bar stands one
  // place further on.
  for (std::size_t i = 0; i < bar->Count(); ++i) EXPECT_EQ(shown[i + 1].caption, bar->At(i)->Text);
  // "Fichier" without the application's items and the separator that led to them.
  const auto& file = shown[1].entries;
  // The bar's first menu holds 26 fixed entries and 4 of the application's. Without those 4 and
  // the separator before them, 30 - 5 = 25 are shown.
  ASSERT_EQ(file.size(), 25u);
  EXPECT_EQ(file[24].caption, Translated(lang, "Ouvrir dans le navigateur par défaut"));
  EXPECT_EQ(file[0].accel, "Ctrl+T");
  // The shown label puts Shift before Ctrl, though the item's own shortcut reads Cmd-Shift-N.
  EXPECT_EQ(file[2].accel, shift + "Ctrl+N");
  EXPECT_EQ(shown[3].entries[17].accel, shift + "Ctrl+Alt+L");  // read aloud: Ctrl+Alt+L locks the screen
  // From "Cmd-+": the first plus joins the parts and the second is the key itself.
  EXPECT_EQ(shown[3].entries[8].accel, "Ctrl++");
  EXPECT_EQ(shown[4].entries[5].accel, shift + "Ctrl+" + Translated(lang, "Suppr"));
  EXPECT_EQ(shown[4].entries[5].accel, lang == "fr" ? "Maj+Ctrl+Suppr" : "Shift+Ctrl+Delete");
  EXPECT_EQ(shown[6].entries[5].accel, shift + "Ctrl+M");  // responsive design: Ctrl+R reloads
  EXPECT_TRUE(shown[6].visible);
  EXPECT_TRUE(shown[6].entries[0].entries.empty());  // no other browser found: an empty submenu
}

INSTANTIATE_TEST_SUITE_P(FrenchAndEnglish, BrowserBarTest, ::testing::Values("fr", "en"));

// Gathers the keys of every level into one set, so an accelerator that stands in two menus counts
// once.
void Accels(const std::vector<platform::menu_bar_testing::ShownItem>& items, std::set<std::string>& out) {
  for (const auto& item : items) {
    if (!item.accel.empty()) out.insert(item.accel);
    Accels(item.entries, out);
  }
}

// The keys of the bar's items as the menus word them in the language of now.
void KeyLabels(const MenuItem& menu, std::set<std::string>& out) {
  // Reads the items themselves, where Accels reads what the window shows. Comparing the two
  // results checks the wording and that no key is lost on the way to the screen. Items without a
  // key give an empty label and are left out.
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    const MenuItem& item = *menu.At(i);
    if (item.IsMenu()) KeyLabels(item, out);
    if (const std::string label = MenuItems::KeyLabel(item.Shortcut); !label.empty()) out.insert(label);
  }
}

TEST_F(MainWindowMenusTest, TheTourGivesTheKeysTheMenusShowAndOnlyWhatThisBuildOffers) {
  // With the developer menu on, its keys take part in the comparison too.
  Settings::Developer().ShowDevMenu = true;
  MainWindow* window = Open();
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  std::set<std::string> shown;
  for (const auto& menu : platform::menu_bar_testing::Shown(*window)) Accels(menu.entries, shown);
  // A known key must be there before the sets are compared; two empty sets would be equal as well.
  ASSERT_TRUE(shown.count("Maj+Ctrl+Alt+L"));
  std::set<std::string> worded;
  KeyLabels(*window->Menus().Bar(), worded);
  // Once the labels computed from the items are known to match the shown ones, the loop below can
  // use KeyLabels alone and need not bring the bar out in each language.
  EXPECT_EQ(shown, worded);
  // A key as the tour writes it, in every language's words for Shift and the arrows.
  static const std::regex key(
      R"(((?:(?:Maj|Shift|Umschalt|Mayús|Maiusc|Ctrl|Alt)\+)+)(Left|Right|Gauche|Droite|Links|Rechts|Izquierda|)"
      R"(Derecha|Sinistra|Destra|Strzałka w lewo|Strzałka w prawo|[^ ,.;:)]|[,.+-](?=[ ,.;:)]|$)))");
  // A window where every command that this build offers can run.
  CommandRules::Facts page;
  page.has_tab = page.web_page = page.can_go_back = page.can_go_forward = page.is_loading = true;
  page.url = "https://example.org/";
  page.security = 1;
  page.closed_tabs = page.tab_count = page.history_count = 2;
  for (const std::string& lang : Loc::Supported()) {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = lang;
    std::set<std::string> keys;  // as the menus of this language show them
    // KeyLabel words a shortcut in the language set at the time of the call, so the bar built for
    // the first language serves for the others too; only its captions stay as they were.
    KeyLabels(*window->Menus().Bar(), keys);
    for (const std::string& step : Tour::Steps()) {
      // The part of a step before its first "|" is the name of the command it presents. Without a
      // "|", find gives npos and the whole step is taken.
      const std::string name = step.substr(0, step.find('|'));
      EXPECT_TRUE(CommandRules::IsEnabled(name, page)) << lang << ": the step \"" << name << "\" shows what is never enabled";
      for (auto it = std::sregex_iterator(step.begin(), step.end(), key); it != std::sregex_iterator(); ++it) {
        std::string upper = it->str();
        // A step may write its letter in lower case: "Ctrl+t" is then looked up again as "Ctrl+T".
        // This is tried only when the text as written is unknown. The cast to unsigned char is
        // needed because toupper is undefined for negative values, which bytes of UTF-8 can be.
        if (!keys.count(upper)) upper.back() = static_cast<char>(std::toupper(static_cast<unsigned char>(upper.back())));
        EXPECT_TRUE(keys.count(upper)) << lang << ": the step \"" << name << "\" gives " << it->str();
      }
    }
  }
}

TEST_F(MainWindowMenusTest, AWebAppWindowHasItsFiveMenusEnabledForGood) {
  WebApps::testing::SetWebAppProcess(true, "courrier", "Courrier");
  // The window is opened with the id alone; the start address /a that it is expected to load, and
  // that "Accueil" goes back to, comes from this entry.
  WebApps::testing::AddInstalled("courrier", "Courrier", server_.URL("/a"));
  MainWindow* window = OpenWith({.app = "courrier"});
  WaitLoaded(window, server_.URL("/a"));
  auto bar = window->Menus().Bar();
  ASSERT_TRUE(bar);
  // No favorites, developer or help menu here, and the third title is "Affichage" where the
  // browser's bar says "Présentation".
  EXPECT_EQ(Titles(*bar), (std::vector<std::string>{"Fichier", "Édition", "Affichage", "Historique", "Fenêtre"}));
  // Cmd-W closes the window here, where the browser's bar gives that key to closing a tab. The
  // application's items end the first menu as they do there.
  EXPECT_EQ(Lines(*bar->At(0)),
            (std::vector<std::string>{"Fermer la fenêtre|closewindow|Cmd-W", "-",
                                      "Enregistrer la page sous…|savepage|Cmd-S", "Exporter au format PDF…|pdf|",
                                      "Imprimer…|print|Cmd-P", "-", "Tous les téléchargements|alldownloads|Cmd-Shift-J",
                                      "Ouvrir dans le navigateur par défaut|external|", "-",
                                      "À propos de Courrier|about||app", "Quitter||Cmd-Q|quit"}));
  EXPECT_EQ(Lines(*bar->At(1)),
            (std::vector<std::string>{"Annuler|=EditUndo|Cmd-Z", "-", "Couper|=EditCut|Cmd-X", "Copier|=EditCopy|Cmd-C",
                                      "Coller|=EditPaste|Cmd-V", "Supprimer|=EditClear|",
                                      "Tout sélectionner|=EditSelectAll|Cmd-A", "-",
                                      "Copier le lien de la page|copylink|Cmd-Shift-K", "Partager la page…|share|", "-",
                                      "Rechercher dans la page…|find|Cmd-F", "Occurrence suivante|findnext|Cmd-G",
                                      "Occurrence précédente|findprev|Cmd-Shift-G"}));
  EXPECT_EQ(Lines(*bar->At(2)),
            (std::vector<std::string>{"Actualiser|reload|Cmd-R", "Actualiser sans utiliser le cache|reloadorigin|Cmd-Shift-R",
                                      "Arrêter|stop|Cmd-.", "-", "Zoom avant|zoomin|Cmd-+", "Zoom arrière|zoomout|Cmd--",
                                      "Taille réelle|zoomreset|Cmd-0", "-",
                                      "Lire la page à voix haute|readaloud|Cmd-Opt-L", "Réglages du site…|siteperms|",
                                      "-", "Plein écran|fullscreen|Ctrl-Cmd-F"}));
  // "Accueil" carries apphome instead of the browser's home, so the same caption and key lead to
  // the web app's own start address.
  EXPECT_EQ(Lines(*bar->At(3)), (std::vector<std::string>{"Page précédente|back|Opt-Left", "Page suivante|forward|Opt-Right",
                                                          "Accueil|apphome|Cmd-Shift-H"}));
  EXPECT_EQ(Lines(*bar->At(4)), (std::vector<std::string>{"Réduire|winmin|Cmd-M", "Maximiser|winzoom|"}));
  // Held must point at the very item in the bar, since a change made through it has to show there.
  // Index 8 counts the two separators before it.
  EXPECT_EQ(window->Menus().Held().ReadMenuItem, bar->At(2)->At(8));
  // The menus a web app doesn't have are held as null, and the Refresh below has to run with them
  // so.
  EXPECT_EQ(window->Menus().Held().FavBarMenu, nullptr);
  EXPECT_EQ(window->Menus().Held().HistBarMenu, nullptr);
  EXPECT_EQ(window->Menus().Held().DevMenu, nullptr);

  // Nothing loads and nothing lies back: its items stay enabled, the bar as it was.
  const std::vector<std::string> before = Lines(*bar);
  window->Menus().Refresh();
  EXPECT_EQ(Lines(*bar), before);
  // Lines says nothing about enablement, so it is checked by tag. In a browser window "stop" would
  // be off once the page has loaded.
  for (const char* tag : {"back", "stop", "savepage", "copylink", "apphome"}) EXPECT_TRUE(EnabledOf(*bar, tag)) << tag;

  // "Accueil" loads the web app's start address; the application's menu bears its name.
  window->NavigateTo(server_.URL("/b"));
  clock_.Advance(10);
  WaitLoaded(window, server_.URL("/b"));
  // The window has left for /b, so coming back to /a can only be the work of this command.
  window->HandleMenu("apphome");
  WaitLoaded(window, server_.URL("/a"));
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  EXPECT_EQ(platform::menu_bar_testing::Shown(*window)[0].caption, "Courrier");
}

TEST_F(MainWindowMenusTest, TheRefreshMakesTheChangingEntriesAnewAndSetsEveryItemsState) {
  // Thirty visits, newest first, since the times fall by one per turn: more than the 25 the menu
  // takes. The newest of them has no title, to see what its entry shows.
  for (int i = 0; i < 30; ++i) {
    Settings::History().EditURLs().push_back("https://site" + std::to_string(i) + ".test/");
    Settings::History().EditTitles().push_back(i == 0 ? "" : "Site " + std::to_string(i));
    Settings::History().EditTimes().push_back(1.7e9 - i);
  }
  // Three lists that go together by position: titles, addresses and the folder each row lies in. A
  // row without an address is a folder. "Ailleurs" lies in "Lectures", "Vide" holds nothing, and
  // "Alpha" is the very page the window opens.
  testsupport::Favs().SetRows({"Lectures", "Alpha", "Ailleurs", "Vide"}, {"", server_.URL("/a"), "https://ailleurs.test/", ""}, {"", "", "Lectures", ""});
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  // The tabs are now /a at 0, the new-tab page at 1 and, after the next line, /b at 2; the checks
  // below go by these numbers.
  window->NewTab("");
  window->NewTab(server_.URL("/b"));
  WaitLoaded(window, server_.URL("/b"));
  ASSERT_TRUE(WaitUntil([&] {  // the new-tab page done loading: "stop" is off there
    BrowserTab* blank = window->Tabs().At(1);
    return OwnPage::IsNewTab(blank->State().PageURL()) && !blank->State().IsLoading();
  }));
  window->SelectTab(1);  // the new-tab page
  window->Menus().Refresh();
  auto bar = window->Menus().Bar();

  // The 25 newest visits after the 7 fixed entries, the window's own loads first.
  const MenuItem& history = *window->Menus().Held().HistBarMenu;
  // The menu stops at 25 pages although the store holds more than 30.
  ASSERT_EQ(history.Count(), 7u + 25u);
  // The window's own loads must have been recorded on top of the thirty. The subtraction below is
  // unsigned and relies on this.
  ASSERT_GT(Settings::History().URLs().size(), 30u);
  EXPECT_EQ(history.At(7)->Tag, "go:" + server_.URL("/b"));
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(history.At(7 + i)->Tag, "go:" + Settings::History().URLs()[i]) << i;
  // The older visits are the last thirty, so the number of newer ones is the index of site0. With
  // two newer ones, 32 - 30 = 2, and its entry is at 7 + 2 = 9.
  const std::size_t untitled = Settings::History().URLs().size() - 30;  // site0, the newest of the older visits
  EXPECT_EQ(history.At(7 + untitled)->Text, "https://site0.test/");

  // Folders as submenus, an empty one with its disabled line, favorites with "go:"; a folder's
  // favorites made as its submenu opens.
  const MenuItem& favorites = *window->Menus().Held().FavBarMenu;
  // Without this pass "Lectures" would still be empty and its favorite missing from the lines.
  for (std::size_t i = 0; i < favorites.Count(); ++i) favorites.At(i)->Open();
  EXPECT_EQ(Lines(favorites), Join(kFavoritesFixed, {"Lectures>", "  Ailleurs|go:https://ailleurs.test/|",
                                                     "Alpha|go:" + server_.URL("/a") + "|", "Vide>",
                                                     "  (dossier vide)||"}));
  // Index 7 is "Vide": five fixed entries, then "Lectures" and "Alpha". Its only line is a notice
  // and can't be chosen.
  EXPECT_FALSE(favorites.At(7)->At(0)->Enabled);

  // One entry per tab, the current one checked.
  const MenuItem& tabs = *window->Menus().Held().WinBarMenu;
  ASSERT_EQ(tabs.Count(), 6u + 3u);
  EXPECT_EQ(tabs.At(6)->Text, "Alpha");
  EXPECT_EQ(tabs.At(7)->Text, "Nouvel onglet");
  EXPECT_EQ(tabs.At(8)->Tag, "tab:2");
  // Compared as one list, so a second checked tab fails the test as surely as a missing check.
  EXPECT_EQ((std::vector<bool>{tabs.At(6)->Checked, tabs.At(7)->Checked, tabs.At(8)->Checked}),
            (std::vector<bool>{false, true, false}));

  // On the new-tab page: page commands off, tab commands on.
  for (const char* tag : {"savepage", "print", "pdf", "capture", "copylink", "find", "togglefav", "reader",
                          "readaloud", "hly", "hlclear", "stop", "editcurrentfav", "reopen", "siteinfo"})
    EXPECT_FALSE(EnabledOf(*bar, tag)) << tag;
  for (const char* tag : {"devinspector", "devresponsive", "newtab", "prevtab", "nexttab", "clearhist", "split"})
    EXPECT_TRUE(EnabledOf(*bar, tag)) << tag;

  // On a page that is a favorite, and after a tab with a page closed.
  window->SelectTab(0);
  // Tab 2 shows /b, which gives "reopen" a page to bring back. Closing it leaves the current tab 0
  // in its place.
  window->CloseTab(2);
  window->Menus().Refresh();
  // /a is the address of the favorite "Alpha", so the item that offered to add the page now offers
  // to remove it.
  EXPECT_EQ(window->Menus().Held().FavToggleItem->Text, "Retirer cette page des favoris");
  for (const char* tag : {"savepage", "copylink", "togglefav", "editcurrentfav", "reopen", "siteinfo", "hly"})
    EXPECT_TRUE(EnabledOf(*bar, tag)) << tag;
  EXPECT_EQ(window->Menus().Held().WinBarMenu->Count(), 6u + 2u);
  // Compared with the setting rather than a fixed value, so the check holds whichever way the
  // setting starts out.
  EXPECT_TRUE(window->Menus().Held().FavBarMenuItem->Checked == Settings::Look().ShowFavBar);
  EXPECT_EQ(window->Menus().Held().SplitMenuItem->Text, "Vue scindée");

  // The developer menu follows its setting and marks the tab's choices.
  Settings::Developer().ShowDevMenu = false;
  window->Menus().Refresh();
  // The menu is only hidden, not taken out of the bar.
  EXPECT_FALSE(window->Menus().Held().DevMenu->Visible);
  // Hidden or not, the menu keeps its marks. Index 0 is the default choice in both submenus: no
  // user agent chosen and the size of the window.
  EXPECT_TRUE(window->Menus().Held().UABarMenu->At(0)->Checked);
  EXPECT_TRUE(window->Menus().Held().RwdBarMenu->At(0)->Checked);
  window->CurrentTab()->UseUserAgent("iphone");
  MainWindowProbe::SetResponsiveKey(*window, "ipad");
  // Refreshes the developer menu by itself. The old choice must lose its mark as the new one gets
  // it, so both are checked.
  window->Menus().RefreshDevMenu();
  EXPECT_FALSE(window->Menus().Held().UABarMenu->At(0)->Checked);
  EXPECT_TRUE(window->Menus().Held().UABarMenu->At(3)->Checked);
  EXPECT_TRUE(window->Menus().Held().RwdBarMenu->At(4)->Checked);
  EXPECT_FALSE(window->Menus().Held().RwdBarMenu->At(0)->Checked);
}

// Every item as a line with its state: enabled, checked, shown.
std::vector<std::string> States(const MenuItem& menu) {
  std::vector<std::string> out;
  // A lambda can't call itself by name, so it is kept in a std::function that it captures by
  // reference. Unlike Lines, this walk records enabled, checked and visible, which lets two bars
  // be compared in state as well as content.
  std::function<void(const MenuItem&, const std::string&)> walk = [&](const MenuItem& m, const std::string& indent) {
    for (std::size_t i = 0; i < m.Count(); ++i) {
      const MenuItem& item = *m.At(i);
      out.push_back(indent + item.Text + "|" + item.Tag + "|" + (item.Enabled ? "on" : "off") +
                    (item.Checked ? "|checked" : "") + (item.Visible ? "" : "|hidden"));
      if (item.IsMenu()) walk(item, indent + "  ");
    }
  };
  walk(menu, "");
  return out;
}

TEST_F(MainWindowMenusTest, BroughtOutAgainTheBarKeepsTheEntriesOfTheItemsThatStayAndShowsTheirNewState) {
  namespace shown_bar = platform::menu_bar_testing;
  // One hundred folders with one favorite each: the last folder is "Dossier 99 — Été" and its
  // favorite "Page 99-0".
  testsupport::ManyFavorites(100, 1);
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  window->NewTab(server_.URL("/b"));
  WaitLoaded(window, server_.URL("/b"));
  // Gives nothing if the entry is missing, so that a missing entry can't pass for a disabled one.
  // Menu 1 is "Fichier", after the application's own.
  const auto reopen = [](const std::vector<shown_bar::ShownItem>& menus) {
    for (const shown_bar::ShownItem& entry : menus.at(1).entries)
      if (entry.caption == "Rouvrir l'onglet fermé") return std::optional<bool>(entry.enabled);
    return std::optional<bool>();
  };
  ASSERT_TRUE(shown_bar::BringOut(*window));
  const std::vector<shown_bar::ShownItem> before = shown_bar::Shown(*window);  // every submenu opened
  EXPECT_EQ(reopen(before), std::optional<bool>(false));
  // Menu 5 is the favorites. Its hundred folders come after the fixed entries, so the count must
  // exceed 100.
  ASSERT_GT(before.at(5).entries.size(), 100u);
  EXPECT_EQ(before.at(5).entries.back().caption, "Dossier 99 — Été");
  shown_bar::PutAway(*window);

  // Closing the second tab gives "reopen" something to do, so the same item must turn from
  // disabled to enabled.
  window->HandleMenu("closetab");
  ASSERT_EQ(window->Tabs().Count(), 1);
  // Counted with the bar away, so the difference covers the second bring-out and the opening of
  // every submenu. Making the folders anew would cost 100 entries for them alone, the limit used
  // below.
  const int made = shown_bar::EntriesMade();
  ASSERT_TRUE(shown_bar::BringOut(*window));
  const std::vector<shown_bar::ShownItem> after = shown_bar::Shown(*window);
  EXPECT_EQ(reopen(after), std::optional<bool>(true));
  ASSERT_EQ(after.at(5).entries.size(), before.at(5).entries.size());
  // The last folder still shows its favorite, so keeping the entries did not leave the submenus
  // empty.
  EXPECT_EQ(after.at(5).entries.back().entries.at(0).caption, "Page 99-0");
  // Only the recent pages and the tabs, new items at each bring-out, got new entries; not the folders.
  EXPECT_LT(shown_bar::EntriesMade() - made, 100);
  shown_bar::PutAway(*window);
}

TEST_F(MainWindowMenusTest, TheBarAWindowOpensWithAlreadyShowsItsFirstTabs) {
  // Built once the first tabs are there, the bar is, as the window comes, the one a refresh makes.
  MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.first_url = server_.URL("/a")});
  auto bar = window->Menus().Bar();
  ASSERT_TRUE(bar);
  // Kept as text because the bar's items may change in the refresh. The window has not been waited
  // for yet, so this is the bar exactly as it was built.
  const std::vector<std::string> built = States(*bar);
  const MenuItem& tabs = *window->Menus().Held().WinBarMenu;
  ASSERT_EQ(tabs.Count(), 6u + 1u);
  EXPECT_TRUE(tabs.At(6)->Checked);
  // If the bar was built up to date, this refresh changes no caption, mark or state, and the two
  // lists are equal.
  window->Menus().Refresh();
  EXPECT_EQ(States(*window->Menus().Bar()), built);
  EXPECT_TRUE(WaitUntil([&] { return window->IsVisible(); }));
}

TEST_F(MainWindowMenusTest, TheDispatcherRunsTabWindowAndNavigationCommandsOnItsWindow) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));

  window->HandleMenu("GO:" + server_.URL("/b"));  // the address keeps its case
  clock_.Advance(10);
  WaitLoaded(window, server_.URL("/b"));
  window->HandleMenu("back");
  WaitLoaded(window, server_.URL("/a"));
  // Command names are matched without regard to case: "GO:", "Forward" and "NEWTAB" all work.
  window->HandleMenu("Forward");
  WaitLoaded(window, server_.URL("/b"));

  window->HandleMenu("NEWTAB");
  EXPECT_EQ(window->Tabs().Count(), 2);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  // The fraction is cut off, not rounded: 0.9 leads to tab 0. The current tab is 1, so the move
  // can be seen.
  window->HandleMenu("tab:0.9");
  EXPECT_EQ(window->Tabs().CurrentIndex(), 0);
  // Both directions wrap around: with two tabs, the one before 0 is 1, and the one after 1 is 0.
  window->HandleMenu("prevtab");
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  window->HandleMenu("nexttab");
  EXPECT_EQ(window->Tabs().CurrentIndex(), 0);
  window->HandleMenu("duptab");
  EXPECT_EQ(window->Tabs().Count(), 3);
  // The copy loads the page of the tab it was made from, which has been at /b since "Forward".
  WaitLoaded(window, server_.URL("/b"));
  // An unknown name and an empty one change nothing; the count below is still 3.
  window->HandleMenu("bogus");
  window->HandleMenu("");
  EXPECT_EQ(window->Tabs().Count(), 3);

  window->HandleMenu("closetab");
  EXPECT_EQ(window->Tabs().Count(), 2);
  window->HandleMenu("reopen");
  EXPECT_EQ(window->Tabs().Count(), 3);
  // Reopening takes the tab off the list of closed ones, so it can't be brought back twice.
  EXPECT_TRUE(window->Tabs().Closed().empty());

  // New windows: a private one from a browser window, a browser one from a private window.
  const std::size_t before = MainWindows::Count();
  window->HandleMenu("newprivate");
  ASSERT_EQ(MainWindows::Count(), before + 1);
  // New windows go to the end of the list, so the count taken before is the index of the first new
  // one. The cast gives null for another kind of window, which the next line checks.
  auto* private_window = dynamic_cast<MainWindow*>(MainWindows::At(before));
  ASSERT_TRUE(private_window);
  EXPECT_TRUE(private_window->PrivateWindow());
  private_window->HandleMenu("newwindow");
  ASSERT_EQ(MainWindows::Count(), before + 2);
  EXPECT_FALSE(MainWindows::At(before + 1)->PrivateWindow());

  // The window closes only once the command has returned.
  window->HandleMenu("closewindow");
  EXPECT_FALSE(window->IsClosing());
  // The close is put off by the clock: after one step the window is still there, after two it
  // goes. From then on the pointer is dead and is only passed to Alive.
  clock_.Advance(1);
  EXPECT_FALSE(window->IsClosing());
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return !Alive(window); }));
}

TEST_F(MainWindowMenusTest, TheDispatcherHasAHandlerForEveryCommandOfTheRegistry) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  // The other groups' handlers are checked without a window; here the window's own.
  for (const CommandRegistry::Command& command : CommandRegistry::All()) {
    // These commands really run, closing the window included. As that close waits for the clock,
    // which the loop doesn't advance, the window stays usable for the commands that follow.
    if (command.group == CommandTag::Group::TabsAndWindows) {
      EXPECT_TRUE(window->HandleMenu(std::string(command.tag))) << command.tag;
    }
  }
  // HandleMenu answers false when it has nothing to run: no name, an unknown one, "go" without an
  // address, and a prefix with a name that doesn't fit.
  for (const char* tag : {"", "bogus", "go", "tool:zoom"}) EXPECT_FALSE(window->HandleMenu(tag)) << tag;
}

TEST_F(MainWindowMenusTest, ACommandChosenWhileItsWindowClosesRunsNothingButIsHandled) {
  MainWindow* window = Open();
  auto bar = window->Menus().Bar();
  // Find gives a const item, while choosing one is not a const call.
  auto* newtab = const_cast<MenuItem*>(Find(*bar, "newtab"));
  ASSERT_TRUE(newtab);
  // Sets only the state of a closing window, without closing it, so the bar and its items can
  // still be used.
  MainWindowProbe::SetClosed(*window, true);
  // True means that the command was handled, so nobody else should try it; the tab count shows
  // that nothing was run.
  EXPECT_TRUE(newtab->Choose());
  EXPECT_EQ(window->Tabs().Count(), 1);
  MainWindowProbe::SetClosed(*window, false);
  // The same item opens a tab once the state is taken back, so it was that state alone that held
  // it back before.
  EXPECT_TRUE(newtab->Choose());
  EXPECT_EQ(window->Tabs().Count(), 2);
}

TEST_F(MainWindowMenusTest, TheBarOutTakesABandOfItsOwnAndPushesTheChromeDownUntilPutAway) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  // Measured with the bar away; the band and the way back are judged by these three values.
  const platform::Size before = window->ContentSize();
  const int window_height = window->Frame().height;
  const int strip_top = MainWindowProbe::Controls(*window).TabBar.ScreenFrame().y;
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize().height < before.height; }));
  // The height the content lost is the height of the bar. The strip of tabs must move down by the
  // same amount.
  const int band = before.height - window->ContentSize().height;
  EXPECT_GE(band, 16);
  EXPECT_EQ(window->ContentSize().width, before.width);
  // The room for the bar is taken from the content; the window itself does not grow.
  EXPECT_EQ(window->Frame().height, window_height);
  // The strip, and the window buttons drawn over it, lie under the bar now.
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).TabBar.ScreenFrame().y == strip_top + band; }))
      << MainWindowProbe::Controls(*window).TabBar.ScreenFrame().y;
  // The chrome was laid out for the smaller content: the page ends at its bottom.
  const platform::Rect page = window->CurrentTab()->Web().Frame();
  // The page's frame is measured inside the content, so its lower edge equals the content's
  // height. A layout made for the old size would end lower by the height of the band.
  EXPECT_EQ(page.y + page.height, window->ContentSize().height);

  platform::menu_bar_testing::PutAway(*window);
  // The content must get back its exact size, not just grow, and the page must reach the old lower
  // edge again.
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == before; }));
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).TabBar.ScreenFrame().y == strip_top; }));
  const platform::Rect back = window->CurrentTab()->Web().Frame();
  EXPECT_EQ(back.y + back.height, before.height);
}

}  // namespace
