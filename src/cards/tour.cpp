#include "cards/tour.h"

#include <string_view>

#include "core/loc.h"
#include "core/text.h"

namespace Tour {

namespace {

const char* const kRows[] = {
    "welcome|Bienvenue dans Dorv Web|"
    "Cette visite présente les fonctions du navigateur, une par une, en désignant chacune à l'écran. "
    "Avancez avec Suivant, revenez avec Précédent, ou arrêtez-la à tout moment.",
    "tabs|Les onglets|"
    "Le bouton « + » ouvre un onglet, la croix le ferme. Un anneau de progression apparaît dans "
    "l'onglet pendant le chargement. Cmd+T ouvre un nouvel onglet, Cmd+W le ferme, Maj+Cmd+T rouvre "
    "le dernier onglet fermé.",
    "newtab|Page Nouvel onglet|"
    "Chaque nouvel onglet affiche l'heure, une salutation, la recherche, vos favoris, les pages "
    "récentes, vos téléchargements et une astuce. Le bouton « Personnaliser », en bas à droite, règle "
    "les cartes et leur ordre, l'horloge, le fond (teintes ou votre image) et la météo.",
    "back|Précédent et suivant|"
    "Parcourez les pages déjà visitées dans l'onglet. Les boutons se grisent lorsqu'il n'y a plus de "
    "page vers laquelle aller. Raccourcis : Cmd+[ et Cmd+].",
    "home|Accueil|"
    "Revient à votre page d'accueil, définie dans les Préférences. Raccourci : Maj+Cmd+H.",
    "lock|Sécurité du site|"
    "Le cadenas indique si la connexion est chiffrée. Cliquez dessus : une fiche translucide résume "
    "le certificat (délivré à, délivré par, validité) et déplie tous les détails, que vous pouvez "
    "copier.",
    "address|Barre d'adresse|"
    "Saisissez une adresse ou une recherche, puis validez avec Entrée. Au repos, l'adresse s'affiche "
    "sans « https:// » (le cadenas suffit), le nom de domaine en relief. Un clic ou Cmd+L affiche "
    "l'adresse complète.",
    "reload|Actualiser et arrêter|"
    "Recharge la page ; pendant le chargement, le bouton devient une croix qui l'interrompt. "
    "Raccourci : Cmd+R.",
    "star|Ajouter aux favoris|"
    "L'étoile ajoute la page en cours à vos favoris, ou l'en retire. Raccourci : Cmd+D. Pour la "
    "ranger dans un dossier, utilisez Favoris > Modifier ce favori.",
    "favhub|Liste des favoris|"
    "Ouvre vos favoris et leurs dossiers, avec un accès direct à leur gestion complète.",
    "downloads|Téléchargements|"
    "Suivez vos téléchargements : arrêtez-en un, reprenez-le là où il s'était arrêté, ou affichez-le "
    "dans le Finder. La progression apparaît aussi sur l'icône du fichier, qui porte l'extension "
    ".rezuvid tant qu'il n'est pas terminé.",
    "more|Paramètres et plus|"
    "Les commandes courantes réunies au même endroit : nouvel onglet, zoom, impression, "
    "enregistrement de la page, préférences.",
    "favbar|Barre des favoris|"
    "Vos favoris sont à portée de clic. Glissez-les pour les réorganiser, déposez-les sur un dossier "
    "pour les ranger, faites un clic droit pour les modifier. Maj+Cmd+B affiche ou masque la barre.",
    "bookmarks|Gérer les favoris|"
    "Le menu Favoris > Gérer les favoris (Option+Cmd+B) ouvre l'onglet Signets : arborescence "
    "complète, dossiers, glisser-déposer, modification d'un nom ou d'une adresse par double-clic, et "
    "recherche.",
    "find|Rechercher dans la page|"
    "Cmd+F ouvre la barre de recherche en haut de la page ; Cmd+G passe à l'occurrence suivante, "
    "Maj+Cmd+G à la précédente.",
    "zoom|Zoom|"
    "Cmd++ agrandit la page, Cmd+- la réduit et Cmd+0 rétablit la taille réelle. Ces commandes se "
    "trouvent dans le menu Présentation.",
    "history|Historique|"
    "Le menu Historique donne accès aux dernières pages visitées et permet de l'effacer en un geste. "
    "L'enregistrement de l'historique se règle dans les Préférences.",
    "import|Importer depuis un autre navigateur|"
    "Le menu Fichier > « Importer depuis un autre navigateur… » ouvre un assistant qui reprend vos "
    "favoris (avec leurs dossiers) et votre historique depuis Safari, Chrome, Edge, Brave, Vivaldi, "
    "Opera, Firefox ou un export HTML. Les mots de passe ne sont pas importés.",
    "updates|Mises à jour|"
    "Dorv Web cherche tout seul les nouvelles versions (une fois par jour) et vous les propose dans "
    "une fenêtre : nouveautés, téléchargement, vérification, puis installation. Vous pouvez aussi "
    "lancer la recherche depuis le menu « Dorv Web » > « Rechercher des mises à jour… ».",
    "secure|HTTPS uniquement et permissions|"
    "Dans Préférences > Confidentialité, « HTTPS uniquement » ouvre les sites en connexion chiffrée "
    "et vous prévient quand un site ne la propose pas. Le menu Présentation > « Réglages du site… » "
    "permet de bloquer la caméra, le micro ou la localisation pour un site, et Préférences > Sites "
    "web liste tous ces réglages.",
    "groups|Groupes d'onglets|"
    "Un clic droit sur un onglet > « Groupe d'onglets » le range dans un groupe : un trait de couleur "
    "apparaît sous les onglets du groupe, qui restent côte à côte. « Fermer le groupe » les ferme "
    "d'un coup.",
    "pip|Image dans l'image|"
    "Le menu Présentation > « Image dans l'image » (Maj+Cmd+P) sort la vidéo de la page dans une "
    "petite fenêtre flottante, pour continuer à naviguer en la regardant.",
    "split|Vue scindée|"
    "Le menu Présentation > « Vue scindée » (Maj+Cmd+E) affiche deux pages côte à côte dans la même "
    "fenêtre, avec une animation. Un clic droit sur un onglet > « Afficher en vue scindée avec "
    "l'onglet actif » y place un onglet déjà ouvert. Cliquez sur un volet du bandeau pour le rendre "
    "actif (la barre d'adresse le suit), faites glisser le séparateur pour ajuster les largeurs ; la "
    "croix d'un volet le ferme.",
    "tabsleep|Mise en veille des onglets|"
    "Dans Préférences > Avancé, « Mettre en veille les onglets inactifs » libère la mémoire des "
    "onglets que vous n'utilisez plus depuis un moment (désactivé par défaut). Un onglet en veille "
    "est grisé, avec une petite lune ; il se recharge dès que vous le rouvrez. Les onglets épinglés, "
    "ceux qui jouent un son ou une vidéo et ceux où du texte a été saisi ne sont jamais endormis.",
    "readaloud|Lecture à voix haute|"
    "Le menu Présentation > « Lire la page à voix haute » (Option+Cmd+L) lit le texte principal de la "
    "page, ou la sélection s'il y en a une, avec une voix de votre Mac adaptée à la langue de la "
    "page. Une note de musique apparaît dans l'onglet ; relancez la commande pour arrêter.",
    "pdf|PDF et Dorv Zelto|"
    "Les PDF s'affichent directement dans l'onglet, avec le zoom du visualiseur. Sur un PDF, une "
    "barre d'outils apparaît sous la barre d'adresse : Aperçu, Dorv Zelto (pour le modifier), "
    "Télécharger (dans votre dossier de téléchargements), Imprimer et le zoom. Ces commandes sont "
    "aussi dans le menu Fichier ; Dorv Zelto est grisé si l'app n'est pas installée. Dans la liste "
    "des téléchargements, un PDF terminé propose aussi Dorv Zelto.",
    "notes|Surlignage et notes|"
    "Sélectionnez un passage, puis choisissez Présentation > « Surlignage et notes » pour le "
    "surligner (jaune, vert, rose ou bleu) ou lui joindre une note. Un passage avec note porte une "
    "petite bulle : survolez-la ou cliquez dessus pour lire la note, la modifier, changer la couleur "
    "ou supprimer le surlignage. « Afficher tous les surlignages et notes » les liste, page par page. "
    "Avec la synchronisation iCloud (Réglages > iCloud), ils s'affichent aussi sur vos autres Mac. "
    "Rien n'est enregistré en navigation privée.",
    "privacy|Rapport de confidentialité|"
    "La fiche du cadenas indique combien d'éléments Dorv Web a bloqués sur le site (régies "
    "publicitaires, ouvertures et téléchargements automatiques) pendant les 7 derniers jours, et sur "
    "quels sites il y en a eu le plus.",
    "webapps|Web Apps|"
    "Dans le menu Développement > Web Apps, « Installer cette page comme Web App… » crée une "
    "application dans le dossier Applications de votre dossier personnel : elle ouvre le site dans sa "
    "propre fenêtre, sans barres. « Gérer les Web Apps… » permet de les ouvrir, de les retrouver dans "
    "le Finder et de les désinstaller.",
    "notifsites|Notifications des sites|"
    "Quand un site demande à vous envoyer des notifications, Dorv Web affiche une feuille « Autoriser "
    "/ Refuser » ; le choix est retenu par site et se modifie dans Préférences > Sites web > "
    "Notifications. Cela fonctionne aussi dans les Web Apps. Les notifications ne sont reçues que "
    "tant que la page du site est ouverte, et jamais en navigation privée.",
    "devmenu|Menu Développement|"
    "Inspecteur web, console JavaScript, code source, ressources de la page, agent d'utilisateur, "
    "simulation d'appareils, et l'identité du navigateur (User-Agent). Ce menu s'active ou se masque "
    "dans les Préférences.",
    "prefs|Préférences|"
    "Cmd+, ouvre les réglages : moteur de recherche, page d'accueil, dossier de téléchargement, "
    "favoris, apparence de la fenêtre et menu Développement.",
    "window|Votre fenêtre|"
    "Dorv Web retrouve à chaque lancement la taille et la position de votre dernière utilisation. "
    "L'option « Aucune barre de titre » et la transparence au défilement se règlent dans les "
    "Préférences.",
    "end|Vous êtes prêt|"
    "Cette visite reste disponible à tout moment dans le menu Aide, et s'enrichit à chaque nouvelle "
    "fonction de Dorv Web.",
};

// Steps of features this build cannot offer: WebKitGTK has no picture in picture.
constexpr std::string_view kLacking[] = {"pip|"};

bool Lacking(std::string_view row) {
  for (std::string_view key : kLacking)
    if (row.starts_with(key)) return true;
  return false;
}

}  // namespace

std::vector<std::string> Steps() {
  std::vector<std::string> steps;
  for (const char* row : kRows) {
    if (Lacking(row)) continue;
    const std::vector<std::string> fields = Text::Split(row, '|');
    if (fields.size() < 3) {
      steps.emplace_back(row);
      continue;
    }
    steps.push_back(fields[0] + "|" + Loc::T(fields[1]) + "|" + Loc::T(fields[2]));
  }
  return steps;
}

int ClampCardX(int x, int window_left, int window_width, int card_width) {
  const int right = window_left + window_width - card_width - 12;
  if (x > right) x = right;
  if (x < window_left + 12) x = window_left + 12;
  return x;
}

}  // namespace Tour
