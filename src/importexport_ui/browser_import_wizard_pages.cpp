// The import wizard's five pages, painted at every frame. Colours are given
// for the light look; the card's ink turns them for the dark one. The
// buttons stay in place during a page slide and only fade.
#include <algorithm>

#include "core/loc.h"
#include "core/text.h"
#include "importexport_ui/browser_import_wizard.h"

namespace {

// "{1} favori ajouté" or the plural text, with the count in place.
std::string CountText(int n, const char* one, const char* many) {
  return Loc::F(n > 1 ? many : one, {std::to_string(n)});
}

}  // namespace

void BrowserImportWizard::DrawPage(platform::Graphics& g, int page, double dx, double alpha) {
  if (alpha <= 0.01) return;
  g.SetPenWidth(1);
  switch (page) {
    case kSourcesPage:
      DrawSources(g, page, dx, alpha);
      break;
    case kChoicesPage:
      DrawChoices(g, page, dx, alpha);
      break;
    case kProgressPage:
      Heading(g, Loc::T("Importation en cours"), Loc::T("Veuillez patienter quelques instants."), 36, dx, alpha);
      DrawTaskProgress(g, dx, alpha);
      break;
    case kDonePage:
      DrawResult(g, page, dx, alpha);
      break;
    case kRefusedPage:
      DrawRefused(g, page, dx, alpha);
      break;
    default:
      break;
  }
}

void BrowserImportWizard::DrawSources(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double left = 36 + dx, width = W - 72;
  DrawEmblem(g, dx, {{255, 113, 57}, {66, 133, 244}, {27, 140, 242}}, false, a);
  T(g, Loc::T("Importer depuis un autre navigateur"), 120 + dx, 88, 20, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);
  T(g, Loc::T("Retrouvez vos favoris et votre historique."), 120 + dx, 112, 13.5, false, kSubtitleInk.r,
    kSubtitleInk.g, kSubtitleInk.b, a);

  const int n = RowCount();
  ScrollIdx = std::max(0, std::min(ScrollIdx, n - kVisibleRows));
  for (int j = 0; j < kVisibleRows && ScrollIdx + j < n; ++j) {
    const int r = ScrollIdx + j;
    ChoiceRow row;
    row.id = kFirstRow + r;
    if (r < static_cast<int>(Sources.size())) {
      const ImportSource& source = Sources[static_cast<std::size_t>(r)];
      row.tile = {source.TileColor.Red(), source.TileColor.Green(), source.TileColor.Blue()};
      row.letter = source.Letter;
      row.name = source.Name;
      row.detail = source.Detail;
      row.selected = r == SelIdx;
    } else {
      row.tile = {110, 116, 132};
      row.letter = "HTML";
      row.name = Loc::T("Fichier d'export HTML…");
      row.detail = Loc::T("Favoris exportés par n'importe quel navigateur");
      row.chevron = true;
    }
    DrawChoiceRow(g, page, row, left, 156 + 62.0 * j, width, a);
  }
  if (n > kVisibleRows)
    T(g, Loc::T("Faites défiler pour voir la suite (") + std::to_string(n - kVisibleRows) + ")", left, 470, 11,
      false, 120, 120, 130, a);
  Btn(g, page, kMain, Loc::T("Continuer"), W - 176, H - 74, 140, true, SelIdx >= 0, a);
}

void BrowserImportWizard::DrawChoices(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double left = 36 + dx, width = W - 72;
  const std::string from = SelIdx >= 0 && SelIdx < static_cast<int>(Sources.size())
                               ? Sources[static_cast<std::size_t>(SelIdx)].Name
                               : Loc::T("votre navigateur");
  Heading(g, Loc::T("Que voulez-vous importer ?"), Loc::T("Depuis ") + from, 36, dx, a);

  const bool history = HistAllowed();
  SwitchCard favorites;
  favorites.id = kFavorites;
  favorites.title = Loc::T("Favoris et dossiers");
  favorites.detail = Loc::T("Vos sites enregistrés et leur organisation.");
  favorites.position = SwBm;
  DrawSwitchCard(g, page, favorites, left, 150, width, a);
  SwitchCard hist;
  hist.id = kHistory;
  hist.history = true;
  hist.title = Loc::T("Historique");
  hist.detail = history ? Loc::T("Les pages récemment visitées.") : Loc::T("Non disponible avec un fichier HTML.");
  hist.position = SwHist;
  hist.fade = history ? 1 : 0.5;
  hist.clickable = history;
  DrawSwitchCard(g, page, hist, left, 240, width, a);

  DrawInfoNote(g, left, width,
               Loc::T("Les mots de passe, les cookies et les données de remplissage ne sont pas importés : macOS "
                      "les protège dans le trousseau et dans chaque navigateur."),
               a);
  Btn(g, page, kBack, Loc::T("Retour"), 36, H - 74, 90, false, true, a);
  Btn(g, page, kMain, Loc::T("Importer"), W - 176, H - 74, 140, true, CanImport(), a);
}

void BrowserImportWizard::DrawResult(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  // A source that could not be read is never shown as a success.
  if (ReadingFailed())
    DrawAlertBadge(g, cx, a);
  else
    DrawDoneBadge(g, cx, a);
  TC(g, ResultTitle(), cx, 262, 24, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);

  const std::vector<std::string> lines = ResultLines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    TC(g, lines[i], cx, 296 + 24.0 * static_cast<double>(i), 14, false, kSummaryInk.r, kSummaryInk.g, kSummaryInk.b, a);
  const std::vector<std::string> details = DetailLines();
  for (std::size_t i = 0; i < details.size(); ++i)
    TC(g, details[i], cx, 296 + 24.0 * static_cast<double>(lines.size()) + 18.0 * static_cast<double>(i), 11,
       false, kDetailInk.r, kDetailInk.g, kDetailInk.b, a);
  if (Counted && Counts.favorites_added > 0)
    Btn(g, page, kManage, Loc::T("Gérer les favoris"), 36, H - 74, 150, false, true, a);
  Btn(g, page, kMain, Loc::T("Terminer"), W - 176, H - 74, 140, true, true, a);
}

bool BrowserImportWizard::ReadingFailed() const {
  return StepFailed(kReadFavorites) || StepFailed(kReadHistory);
}

std::string BrowserImportWizard::ResultTitle() const {
  if (!ReadingFailed()) return Loc::T("Importation terminée");
  return Counted && Counts.favorites_added + Counts.history_added > 0 ? Loc::T("Importation incomplète")
                                                                     : Loc::T("Importation impossible");
}

bool BrowserImportWizard::StepFailed(int kind) const {
  for (std::size_t i = 0; i < TaskKind.size() && i < TaskState.size(); ++i)
    if (TaskKind[i] == kind && TaskState[i] == kFailed) return true;
  return false;
}

std::vector<std::string> BrowserImportWizard::ResultLines() const {
  std::vector<std::string> lines;
  if (Counted) {
    if (Counts.favorites_added > 0) {
      std::string line = CountText(Counts.favorites_added, "{1} favori ajouté", "{1} favoris ajoutés");
      if (Counts.folders_created > 0)
        line += " · " + CountText(Counts.folders_created, "{1} dossier créé", "{1} dossiers créés");
      lines.push_back(line);
    }
    if (Counts.history_added > 0)
      lines.push_back(
          CountText(Counts.history_added, "{1} page d'historique ajoutée", "{1} pages d'historique ajoutées"));
    if (Counts.already_present > 0)
      lines.push_back(CountText(Counts.already_present, "{1} favori déjà présent ignoré",
                                "{1} favoris déjà présents ignorés"));
  }
  // Nothing new is only said of sources that were read: a failure says why below.
  if (lines.empty() && !ReadingFailed())
    lines.push_back(Loc::T("Aucune nouvelle donnée à importer."));
  return lines;
}

std::vector<std::string> BrowserImportWizard::DetailLines() const {
  std::vector<std::string> lines;
  if (!Counted) return lines;
  // Why a step failed shows always; what a source held, when nothing was added.
  const bool nothing = Counts.favorites_added + Counts.history_added == 0;
  if (!LastDetail.empty() && (nothing || StepFailed(kReadFavorites)))
    lines.push_back(Loc::F("Favoris : {1}", Text::LeftChars(LastDetail, 72)));
  if (!HistDetail.empty() && (nothing || StepFailed(kReadHistory)))
    lines.push_back(Loc::F("Historique : {1}", Text::LeftChars(HistDetail, 72)));
  return lines;
}

void BrowserImportWizard::DrawRefused(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx, width = W - 72;
  DrawAlertBadge(g, cx, a);
  TC(g, Loc::T("Autorisation nécessaire"), cx, 262, 24, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);
  const std::string name = SelIdx >= 0 && SelIdx < static_cast<int>(Sources.size())
                               ? Sources[static_cast<std::size_t>(SelIdx)].Name
                               : Loc::T("ce navigateur");
  DrawFailureText(g, cx, width,
                  Loc::F("macOS protège les données de {1}. Autorisez Dorv Web dans Réglages Système > "
                         "Confidentialité et sécurité > Accès complet au disque, puis relancez l'assistant. Vous "
                         "pouvez aussi importer un export HTML des favoris.",
                         {name}),
                  RefusedFile, 3, a);
  Btn(g, page, kBack, Loc::T("Retour"), 36, H - 74, 90, false, true, a);
  Btn(g, page, kMain, Loc::T("Choisir un fichier HTML…"), W - 236, H - 74, 200, true, true, a);
}
