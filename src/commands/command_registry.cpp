#include "commands/command_registry.h"

#include "core/text.h"

namespace CommandRegistry {
namespace {

using CommandRules::Facts;
using G = CommandTag::Group;

bool WebAddress(const std::string& url) {
  return Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
}

bool HasTab(const Facts& f) { return f.has_tab; }
bool WebPage(const Facts& f) { return f.web_page; }
bool Never(const Facts&) { return false; }  // the web view has no picture in picture
bool Secure(const Facts& f) { return f.security != 0; }
bool Pdf(const Facts& f) { return f.has_tab && f.is_pdf; }
bool ZeltoPdf(const Facts& f) { return Pdf(f) && f.zelto_installed && f.zelto_installed(); }
bool WebPdf(const Facts& f) { return Pdf(f) && Text::StartsWithNoCase(f.url, "http"); }
bool CanGoBack(const Facts& f) { return f.has_tab && f.can_go_back; }
bool CanGoForward(const Facts& f) { return f.has_tab && f.can_go_forward; }
bool Loading(const Facts& f) { return f.has_tab && f.is_loading; }
bool Favorite(const Facts& f) { return f.has_tab && f.is_favorite; }
// A page of the web (http or https) outside a private window.
bool Highlightable(const Facts& f) { return f.web_page && !f.is_private && WebAddress(f.url); }
bool Installable(const Facts& f) { return Highlightable(f) && f.app_mode_id.empty(); }
bool Splittable(const Facts& f) { return f.split_active || (f.has_tab && f.responsive_w == 0); }
bool ClosedTabs(const Facts& f) { return f.closed_tabs > 0; }
bool TwoTabs(const Facts& f) { return f.tab_count >= 2; }
bool History(const Facts& f) { return f.history_count > 0; }

// The mouse's back button and the older Ctrl+[, F5, F6...
const platform::ShortcutKeys kBackKeys[] = {{.key = "[", .ctrl = true}, {.key = "Button8"}};
const platform::ShortcutKeys kForwardKeys[] = {{.key = "]", .ctrl = true}, {.key = "Button9"}};
const platform::ShortcutKeys kNextTabKeys[] = {{.key = "Tab", .ctrl = true}, {.key = "Page_Down", .ctrl = true}};
const platform::ShortcutKeys kPrevTabKeys[] = {{.key = "Tab", .ctrl = true, .shift = true},
                                               {.key = "Page_Up", .ctrl = true}};
const platform::ShortcutKeys kReloadKeys[] = {{.key = "F5"}};
const platform::ShortcutKeys kAddressKeys[] = {{.key = "F6"}, {.key = "d", .alt = true}};
const platform::ShortcutKeys kFindNextKeys[] = {{.key = "F3"}};
const platform::ShortcutKeys kFindPrevKeys[] = {{.key = "F3", .shift = true}};
const platform::ShortcutKeys kHistoryKeys[] = {{.key = "h", .ctrl = true}};
const platform::ShortcutKeys kSourceKeys[] = {{.key = "u", .ctrl = true}};

constexpr Keys kNone{};
constexpr Keys Cmd(std::string_view key) { return {key}; }
constexpr Keys Shift(std::string_view key) { return {key, true}; }
constexpr Keys Opt(std::string_view key) { return {key, false, true}; }
constexpr Keys ShiftOpt(std::string_view key) { return {key, true, true}; }
constexpr Keys CtrlCmd(std::string_view key) { return {.key = key, .control = true}; }
constexpr Keys Alt(std::string_view key) { return {.key = key, .option = true, .cmd = false}; }

const Command kCommands[] = {
    // ---- tabs, windows, navigation, the address field ----
    {"newtab", "Nouvel onglet", Cmd("T"), G::TabsAndWindows},
    {"newwindow", "Nouvelle fenêtre", Cmd("N"), G::TabsAndWindows},
    {"newprivate", "Nouvelle fenêtre privée", Shift("N"), G::TabsAndWindows},
    {"closetab", "Fermer l'onglet", Cmd("W"), G::TabsAndWindows},
    {"closewindow", "Fermer la fenêtre", Shift("W"), G::TabsAndWindows},
    {"reopen", "Rouvrir l'onglet fermé", Shift("T"), G::TabsAndWindows, ClosedTabs},
    {"duptab", "Dupliquer l'onglet", kNone, G::TabsAndWindows},
    {"nexttab", "Onglet suivant", Shift("]"), G::TabsAndWindows, TwoTabs, kNextTabKeys},
    {"prevtab", "Onglet précédent", Shift("["), G::TabsAndWindows, TwoTabs, kPrevTabKeys},
    {"taboverview", "Afficher la vue d'ensemble des onglets", Shift("O"), G::TabsAndWindows},
    {"tabsearch", "Rechercher dans les onglets…", Shift("A"), G::TabsAndWindows},
    {"split", "Vue scindée", Shift("E"), G::TabsAndWindows, Splittable, {}, "Quitter la vue scindée"},
    {"winmin", "Réduire", Cmd("M"), G::TabsAndWindows},
    {"winzoom", "Maximiser", kNone, G::TabsAndWindows},
    {"fullscreen", "Plein écran", CtrlCmd("F"), G::TabsAndWindows},
    {"back", "Page précédente", Alt("Left"), G::TabsAndWindows, CanGoBack, kBackKeys},
    {"forward", "Page suivante", Alt("Right"), G::TabsAndWindows, CanGoForward, kForwardKeys},
    {"reload", "Actualiser", Cmd("R"), G::TabsAndWindows, nullptr, kReloadKeys},
    {"reloadorigin", "Actualiser sans utiliser le cache", Shift("R"), G::TabsAndWindows},
    {"stop", "Arrêter", Cmd("."), G::TabsAndWindows, Loading},
    {"home", "Accueil", Shift("H"), G::TabsAndWindows},
    {"apphome", "Accueil", Shift("H"), G::TabsAndWindows},
    {"focusaddress", "Aller à la barre d'adresse", Cmd("L"), G::TabsAndWindows, nullptr, kAddressKeys},
    {"none", "(aucun favori)", kNone, G::TabsAndWindows},  // the placeholders' tag: does nothing
    // ---- the current page ----
    {"find", "Rechercher dans la page…", Cmd("F"), G::PageTools, WebPage},
    {"findnext", "Occurrence suivante", Cmd("G"), G::PageTools, WebPage, kFindNextKeys},
    {"findprev", "Occurrence précédente", Shift("G"), G::PageTools, WebPage, kFindPrevKeys},
    {"zoomin", "Zoom avant", Cmd("+"), G::PageTools},
    {"zoomout", "Zoom arrière", Cmd("-"), G::PageTools},
    {"zoomreset", "Taille réelle", Cmd("0"), G::PageTools},
    {"reader", "Mode lecture", Opt("R"), G::PageTools, WebPage},
    {"pip", "Image dans l'image", Shift("P"), G::PageTools, Never},
    {"readaloud", "Lire la page à voix haute", Opt("L"), G::PageTools, WebPage, {}, "Arrêter la lecture"},
    {"share", "Partager la page…", kNone, G::PageTools, WebPage},
    {"qr", "Code QR de la page…", kNone, G::PageTools, WebPage},
    {"copylink", "Copier le lien de la page", Shift("K"), G::PageTools, WebPage},  // Shift+L fills passwords
    {"external", "Ouvrir dans le navigateur par défaut", kNone, G::PageTools, WebPage},
    {"print", "Imprimer…", Cmd("P"), G::PageTools, WebPage},
    {"pdf", "Exporter au format PDF…", kNone, G::PageTools, WebPage},
    {"capture", "Capturer la page…", kNone, G::PageTools, WebPage},
    {"savepage", "Enregistrer la page sous…", Cmd("S"), G::PageTools, WebPage},
    {"openzelto", "Ouvrir dans Dorv Zelto", kNone, G::PageTools, ZeltoPdf},
    {"openpreview", "Ouvrir dans Aperçu", kNone, G::PageTools, Pdf},
    {"savepdfdl", "Télécharger le PDF", kNone, G::PageTools, WebPdf},
    {"siteinfo", "Informations sur le site et certificat", Cmd("I"), G::PageTools, Secure},
    {"siteperms", "Réglages du site…", kNone, G::PageTools, WebPage},
    {"hly", "Surligner en jaune", kNone, G::PageTools, Highlightable},
    {"hlg", "Surligner en vert", kNone, G::PageTools, Highlightable},
    {"hlp", "Surligner en rose", kNone, G::PageTools, Highlightable},
    {"hlb", "Surligner en bleu", kNone, G::PageTools, Highlightable},
    {"hlnote", "Ajouter une note à la sélection…", kNone, G::PageTools, Highlightable},
    {"hlclear", "Effacer les surlignages et notes de la page", kNone, G::PageTools, Highlightable},
    // ---- the stores and the program's windows ----
    {"togglefav", "Ajouter cette page aux favoris", Cmd("D"), G::Application, WebPage, {},
     "Retirer cette page des favoris"},
    {"editcurrentfav", "Modifier ce favori…", kNone, G::Application, Favorite},
    {"newfavfolder", "Nouveau dossier de favoris…", kNone, G::Application},
    {"managefavs", "Gérer les favoris…", Opt("B"), G::Application},
    {"togglefavbar", "Afficher la barre des favoris", Shift("B"), G::Application},
    {"showhistory", "Afficher tout l'historique", Cmd("Y"), G::Application, nullptr, kHistoryKeys},
    {"clearhist", "Effacer l'historique", Shift("Delete"), G::Application, History},
    {"shownotes", "Afficher tous les surlignages et notes", kNone, G::Application},
    {"downloads", "Téléchargements", Cmd("J"), G::Application},
    {"alldownloads", "Tous les téléchargements", Shift("J"), G::Application},
    {"openfile", "Ouvrir un fichier…", Cmd("O"), G::Application},
    {"resumefile", "Reprendre un téléchargement…", kNone, G::Application},
    {"prefs", "Préférences…", Cmd(","), G::Application},
    {"passwords", "Mots de passe…", kNone, G::Application},
    {"autofill", "Remplir le mot de passe", Shift("L"), G::Application},
    {"customizetoolbar", "Personnaliser la barre d'outils…", kNone, G::Application},
    {"importdata", "Importer depuis un autre navigateur…", kNone, G::Application},
    {"exportdata", "Exporter les favoris et l'historique…", kNone, G::Application},
    {"tour", "Visite guidée de", kNone, G::Application},  // the bar adds the product's name
    {"feedbackbug", "Signaler un bug…", kNone, G::Application},
    {"feedbackidea", "Proposer une nouvelle fonction…", kNone, G::Application},
    {"checkupdate", "Rechercher des mises à jour…", kNone, G::Application},
    {"about", "À propos", kNone, G::Application},
    // ---- developer tools ----
    {"devuaother", "Autre…", kNone, G::Developer, HasTab},
    {"devresponsive", "Passer en mode conception adaptative", CtrlCmd("R"), G::Developer, HasTab},
    {"devinspector", "Connecter l'inspecteur web", ShiftOpt("I"), G::Developer, HasTab},
    {"devconsole", "Afficher la console JavaScript", Opt("C"), G::Developer, HasTab},
    {"devselect", "Démarrer la sélection d'éléments", Shift("C"), G::Developer, HasTab},
    {"devtimeline", "Démarrer l'enregistrement chronologique", ShiftOpt("T"), G::Developer, HasTab},
    {"devsource", "Afficher le code source de la page", Opt("U"), G::Developer, WebPage, kSourceKeys},
    {"devresources", "Afficher les ressources de la page", Opt("A"), G::Developer, WebPage},
    {"devsw", "Service workers de la page…", kNone, G::Developer, WebPage},
    {"devdllog", "Journal des téléchargements", kNone, G::Developer},
    {"devclearcache", "Vider les caches", Opt("E"), G::Developer},
    {"devsettings", "Réglages Développeur…", kNone, G::Developer},
    {"devappinstall", "Installer cette page comme Web App…", kNone, G::Developer, Installable},
    {"devappmanage", "Gérer les Web Apps…", kNone, G::Developer},
    {"uainfo", "Identité du navigateur (User-Agent)…", kNone, G::Developer},
};

using R = CommandTag::Route;

const Prefixed kPrefixed[] = {{"applang:", R::Language, G::Developer},
                              {"go:", R::Go, G::TabsAndWindows},
                              {"newtabgo:", R::NewTabGo, G::TabsAndWindows},
                              {"tab:", R::SelectTab, G::TabsAndWindows},
                              {"devopen:", R::DevOpen, G::Developer, WebPage},
                              {"devua:", R::DevUA, G::Developer, HasTab},
                              {"devrwd:", R::DevRwd, G::Developer, HasTab}};

}  // namespace

std::span<const Command> All() { return kCommands; }

const Prefixed* FindPrefixed(std::string_view tag) {
  for (const Prefixed& row : kPrefixed)
    if (Text::StartsWithNoCase(tag, row.prefix)) return &row;
  return nullptr;
}

const Command* Find(std::string_view tag) {
  for (const Command& command : kCommands)
    if (command.tag == tag) return &command;
  return nullptr;
}

std::string_view CaptionFor(std::string_view tag, bool on) {
  const Command* command = Find(tag);
  if (!command) return tag;
  return on && !command->caption_on.empty() ? command->caption_on : command->caption;
}

}  // namespace CommandRegistry
