// The menu bars a main window builds in code: the browser bar of browser and
// private windows and the reduced bar of web-app windows, from tables of
// captions, command tags and keys.
#include "commands/menu_items.h"
#include "core/loc.h"
#include "platform/window_menu_bar.h"
#include "webapps/webapps.h"
#include "window/main_window.h"

namespace {

// One entry of a menu: a command item (caption, tag, key and modifiers), a
// standard edit item (its edit name in place of a tag) or a separator ("-").
struct Row {
  const char* caption;
  const char* tag = "";
  const char* key = "";
  bool shift = false;
  bool option = false;
  bool edit = false;
};

constexpr Row kSeparator{"-"};

// ---- the browser bar ----

const Row kFile[] = {
    {"Nouvel onglet", "newtab", "T"},
    {"Nouvelle fenêtre", "newwindow", "N"},
    {"Nouvelle fenêtre privée", "newprivate", "N", true},
    {"Ouvrir un fichier…", "openfile", "O"},
    {"Rouvrir l'onglet fermé", "reopen", "T", true},
    {"Fermer l'onglet", "closetab", "W"},
    {"Fermer la fenêtre", "closewindow", "W", true},
    kSeparator,
    {"Enregistrer la page sous…", "savepage", "S"},
    {"Exporter au format PDF…", "pdf"},
    {"Capturer la page…", "capture"},
    {"Imprimer…", "print", "P"},
    {"Ouvrir dans Aperçu", "openpreview"},
    {"Ouvrir dans Dorv Zelto", "openzelto"},
    {"Télécharger le PDF", "savepdfdl"},
    kSeparator,
    {"Téléchargements", "downloads", "J"},
    {"Tous les téléchargements", "alldownloads", "J", true},
    {"Reprendre un téléchargement…", "resumefile"},
    kSeparator,
    {"Importer depuis un autre navigateur…", "importdata"},
    {"Exporter les favoris et l'historique…", "exportdata"},
    {"Mots de passe…", "passwords"},
    {"Remplir le mot de passe", "autofill", "L", true},
    {"Ouvrir dans le navigateur par défaut", "external"},
    kSeparator,
};

const Row kEditTop[] = {
    {"Annuler", "EditUndo", "Z", false, false, true},
    kSeparator,
    {"Couper", "EditCut", "X", false, false, true},
    {"Copier", "EditCopy", "C", false, false, true},
    {"Coller", "EditPaste", "V", false, false, true},
    {"Supprimer", "EditClear", "", false, false, true},
    {"Tout sélectionner", "EditSelectAll", "A", false, false, true},
    kSeparator,
};

const Row kEdit[] = {
    {"Copier le lien de la page", "copylink", "L", true},
    {"Partager la page…", "share"},
    {"Code QR de la page…", "qr"},
    kSeparator,
    {"Rechercher dans la page…", "find", "F"},
    {"Occurrence suivante", "findnext", "G"},
    {"Occurrence précédente", "findprev", "G", true},
};

const Row kView[] = {
    {"Personnaliser la barre d'outils…", "customizetoolbar"},
    kSeparator,
    {"Afficher la barre des favoris", "togglefavbar", "B", true},
    kSeparator,
    {"Actualiser", "reload", "R"},
    {"Actualiser sans utiliser le cache", "reloadorigin", "R", true},
    {"Arrêter", "stop", "."},
    kSeparator,
    {"Zoom avant", "zoomin", "+"},
    {"Zoom arrière", "zoomout", "-"},
    {"Taille réelle", "zoomreset", "0"},
    kSeparator,
    {"Afficher la vue d'ensemble des onglets", "taboverview", "O", true},
    {"Rechercher dans les onglets…", "tabsearch", "A", true},
    {"Mode lecture", "reader", "R", false, true},
    {"Image dans l'image", "pip", "P", true},
    {"Vue scindée", "split", "E", true},
    {"Lire la page à voix haute", "readaloud", "L", false, true},
};

const Row kViewEnd[] = {
    {"Réglages du site…", "siteperms"},
    kSeparator,
    {"Aller à la barre d'adresse", "focusaddress", "L"},
    {"Informations sur le site et certificat", "siteinfo", "I"},
};

const Row kHighlights[] = {
    {"Surligner en jaune", "hly"},
    {"Surligner en vert", "hlg"},
    {"Surligner en rose", "hlp"},
    {"Surligner en bleu", "hlb"},
    kSeparator,
    {"Ajouter une note à la sélection…", "hlnote"},
    kSeparator,
    {"Afficher tous les surlignages et notes", "shownotes"},
    kSeparator,
    {"Effacer les surlignages et notes de la page", "hlclear"},
};

const Row kHistory[] = {
    {"Page précédente", "back", "["},
    {"Page suivante", "forward", "]"},
    {"Accueil", "home", "H", true},
    kSeparator,
    {"Afficher tout l'historique", "showhistory", "Y"},
    {"Effacer l'historique", "clearhist", "Delete", true},
    kSeparator,
};

const Row kFavorites[] = {
    {"Ajouter cette page aux favoris", "togglefav", "D"},
    {"Modifier ce favori…", "editcurrentfav"},
    {"Nouveau dossier de favoris…", "newfavfolder"},
    {"Gérer les favoris…", "managefavs", "B", false, true},
    kSeparator,
};

const Row kWindow[] = {
    {"Réduire", "winmin", "M"},
    {"Zoom", "winzoom"},
    kSeparator,
    {"Onglet précédent", "prevtab", "[", true},
    {"Onglet suivant", "nexttab", "]", true},
    kSeparator,
};

const Row kHelpEnd[] = {
    kSeparator,
    {"Signaler un bug…", "feedbackbug"},
    {"Proposer une nouvelle fonction…", "feedbackidea"},
};

// ---- the web-app bar ----

const Row kAppFile[] = {
    {"Fermer la fenêtre", "closewindow", "W"},
    kSeparator,
    {"Enregistrer la page sous…", "savepage", "S"},
    {"Exporter au format PDF…", "pdf"},
    {"Imprimer…", "print", "P"},
    kSeparator,
    {"Tous les téléchargements", "alldownloads", "J", true},
    {"Ouvrir dans le navigateur par défaut", "external"},
    kSeparator,
};

const Row kAppEdit[] = {
    {"Copier le lien de la page", "copylink", "L", true},
    {"Partager la page…", "share"},
    kSeparator,
    {"Rechercher dans la page…", "find", "F"},
    {"Occurrence suivante", "findnext", "G"},
    {"Occurrence précédente", "findprev", "G", true},
};

const Row kAppView[] = {
    {"Actualiser", "reload", "R"},
    {"Actualiser sans utiliser le cache", "reloadorigin", "R", true},
    {"Arrêter", "stop", "."},
    kSeparator,
    {"Zoom avant", "zoomin", "+"},
    {"Zoom arrière", "zoomout", "-"},
    {"Taille réelle", "zoomreset", "0"},
    kSeparator,
    {"Lire la page à voix haute", "readaloud", "L", false, true},
    {"Réglages du site…", "siteperms"},
};

const Row kAppHistory[] = {
    {"Page précédente", "back", "["},
    {"Page suivante", "forward", "]"},
    {"Accueil", "apphome", "H", true},
};

const Row kAppWindow[] = {
    {"Réduire", "winmin", "M"},
    {"Zoom", "winzoom"},
};

// The entry of the menu with that tag; null when there is none.
platform::MenuItem* Tagged(const platform::MenuItem& menu, const std::string& tag) {
  for (std::size_t i = 0; i < menu.Count(); ++i)
    if (menu.At(i)->Tag == tag) return menu.At(i);
  return nullptr;
}

std::string ProductName() { return WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web"); }

template <std::size_t N>
void AddRows(MainWindow& window, platform::MenuItem& menu, const Row (&rows)[N]) {
  for (const Row& row : rows) {
    if (std::string(row.caption) == "-")
      menu.Append(MenuItems::Separator());
    else if (row.edit)
      menu.Append(MainWindow::StandardItem(row.caption, row.tag, row.key));
    else
      menu.Append(window.MakeItem(row.caption, row.tag, row.key, row.shift, row.option));
  }
}

}  // namespace

std::unique_ptr<platform::MenuItem> MainWindow::AppMenuItem(const std::string& text, const std::string& tag,
                                                            platform::MenuItemKind kind,
                                                            const std::string& shortcut) {
  auto item = std::make_unique<platform::MenuItem>(text, tag);
  item->Kind = kind;
  item->Shortcut = shortcut;
  if (kind == platform::MenuItemKind::Quit) return item;  // the desktop's quit, no handler of ours
  item->AutoEnabled = false;
  item->Enabled = true;
  item->OnAction = [this, life = Life()](platform::MenuItem& chosen) { return life.expired() || MenuAction(chosen); };
  return item;
}

std::shared_ptr<platform::MenuBar> MainWindow::NewMenuBar(const std::string& app_name) {
  auto bar = std::make_shared<platform::MenuBar>(this);
  bar->AppMenuTitle = app_name;
  bar->OnSelected = [this, life = Life()] {
    if (!life.expired()) Event_MenuBarSelected();
  };
  FavBarMenu = HistBarMenu = WinBarMenu = DevMenu = UABarMenu = RwdBarMenu = nullptr;
  FavToggleItem = FavBarMenuItem = SplitMenuItem = ReadMenuItem = nullptr;
  return bar;
}

void MainWindow::InstallMenuBar(std::shared_ptr<platform::MenuBar> bar) {
  menu_bar_ = std::move(bar);
  platform::SetWindowMenuBar(*this, menu_bar_);
}

void MainWindow::BuildMenuBar() {
  if (!AppModeID.empty()) {
    BuildAppMenuBar();
    return;
  }
  const std::string product = ProductName();
  auto bar = NewMenuBar(product);

  auto file = MenuItems::Title("Fichier");
  AddRows(*this, *file, kFile);
  file->Append(AppMenuItem(Loc::T("À propos de ") + product, "about", platform::MenuItemKind::AppMenu));
  file->Append(AppMenuItem(Loc::T("Rechercher des mises à jour…"), "checkupdate", platform::MenuItemKind::AppMenu));
  file->Append(AppMenuItem(Loc::T("Préférences…"), "prefs", platform::MenuItemKind::Preferences,
                           ShortcutText(",", false, false)));
  file->Append(AppMenuItem(Loc::T("Quitter"), "", platform::MenuItemKind::Quit, ShortcutText("Q", false, false)));
  bar->Append(std::move(file));

  auto edit = MenuItems::Title("Édition");
  AddRows(*this, *edit, kEditTop);
  AddRows(*this, *edit, kEdit);
  bar->Append(std::move(edit));

  auto view = MenuItems::Title("Présentation");
  AddRows(*this, *view, kView);
  FavBarMenuItem = Tagged(*view, "togglefavbar");
  SplitMenuItem = Tagged(*view, "split");
  ReadMenuItem = Tagged(*view, "readaloud");
  auto highlights = MenuItems::Title("Surlignage et notes");
  AddRows(*this, *highlights, kHighlights);
  view->Append(std::move(highlights));
  AddRows(*this, *view, kViewEnd);
  bar->Append(std::move(view));

  auto history = MenuItems::Title("Historique");
  AddRows(*this, *history, kHistory);
  HistBarMenu = bar->Append(std::move(history));

  auto favorites = MenuItems::Title("Favoris");
  AddRows(*this, *favorites, kFavorites);
  FavToggleItem = Tagged(*favorites, "togglefav");
  FavBarMenu = bar->Append(std::move(favorites));

  bar->Append(BuildDevMenu());

  auto window = MenuItems::Title("Fenêtre");
  AddRows(*this, *window, kWindow);
  WinBarMenu = bar->Append(std::move(window));

  auto help = MenuItems::Title("Aide");
  help->Append(MakeItem(Loc::T("Visite guidée de ") + "Dorv Web" + "…", "tour"));
  AddRows(*this, *help, kHelpEnd);
  bar->Append(std::move(help));

  InstallMenuBar(std::move(bar));
  RefreshMenuBar();
}

void MainWindow::BuildAppMenuBar() {
  const std::string name = WebApps::SelfName();
  auto bar = NewMenuBar(name.empty() ? AppModeName : name);

  auto file = MenuItems::Title("Fichier");
  AddRows(*this, *file, kAppFile);
  file->Append(AppMenuItem(Loc::T("À propos de ") + name, "about", platform::MenuItemKind::AppMenu));
  file->Append(AppMenuItem(Loc::T("Quitter"), "", platform::MenuItemKind::Quit, ShortcutText("Q", false, false)));
  bar->Append(std::move(file));

  auto edit = MenuItems::Title("Édition");
  AddRows(*this, *edit, kEditTop);
  AddRows(*this, *edit, kAppEdit);
  bar->Append(std::move(edit));

  auto view = MenuItems::Title("Présentation");
  AddRows(*this, *view, kAppView);
  ReadMenuItem = Tagged(*view, "readaloud");
  bar->Append(std::move(view));

  auto history = MenuItems::Title("Historique");
  AddRows(*this, *history, kAppHistory);
  bar->Append(std::move(history));

  auto window = MenuItems::Title("Fenêtre");
  AddRows(*this, *window, kAppWindow);
  bar->Append(std::move(window));

  InstallMenuBar(std::move(bar));
}
