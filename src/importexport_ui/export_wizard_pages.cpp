// The export wizard's five pages, painted at every frame. Colours are given
// for the light look; the card's ink turns them for the dark one. The
// buttons stay in place during a page slide and only fade.
#include <cstdint>

#include "core/loc.h"
#include "importexport/exporter.h"
#include "importexport_ui/export_wizard.h"

namespace {

platform::Font UiFont(double size) { return platform::Font{"", size, false, false}; }

}  // namespace

void ExportWizard::DrawPage(platform::Graphics& g, int page, double dx, double alpha) {
  if (alpha <= 0.01) return;
  g.SetPenWidth(1);
  switch (page) {
    case kFormatPage:
      DrawFormats(g, page, dx, alpha);
      break;
    case kContentPage:
      DrawContent(g, page, dx, alpha);
      break;
    case kProgressPage:
      Heading(g, Loc::T("Exportation en cours"), Loc::T("Veuillez patienter quelques instants."), 36, dx, alpha);
      DrawTaskProgress(g, dx, alpha);
      break;
    case kDonePage:
      DrawDone(g, page, dx, alpha);
      break;
    case kFailurePage:
      DrawFailed(g, page, dx, alpha);
      break;
    default:
      break;
  }
}

void ExportWizard::DrawFormats(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double left = 36 + dx, width = W - 72;
  DrawEmblem(g, dx, {{52, 199, 89}, {255, 159, 10}, {27, 140, 242}}, true, a);
  T(g, Loc::T("Exporter vos données"), 120 + dx, 88, 20, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);
  T(g, Loc::T("Enregistrez vos favoris et votre historique dans un fichier."), 120 + dx, 112, 13.5, false,
    kSubtitleInk.r, kSubtitleInk.g, kSubtitleInk.b, a);

  for (int j = kHTML; j <= kCSV; ++j) {
    ChoiceRow card;
    card.id = kFirstFormat + j;
    card.selected = FormatIdx == j;
    if (j == kHTML) {
      card.tile = {110, 116, 132};
      card.letter = "HTML";
      card.name = Loc::T("Fichier HTML");
      card.detail = Loc::T("Compatible Safari, Chrome, Firefox, Edge…");
    } else {
      card.tile = {52, 168, 83};
      card.letter = "CSV";
      card.name = Loc::T("Tableur (CSV)");
      card.detail = Loc::T("Pour Numbers, Excel ou LibreOffice");
    }
    DrawChoiceRow(g, page, card, left, 156 + 62.0 * j, width, a);
  }
  const std::vector<std::string> note = WrapLines(
      Loc::T("Le fichier est enregistré à l'endroit de votre choix. Rien ne quitte votre Mac."), UiFont(12), width);
  for (std::size_t k = 0; k < note.size(); ++k)
    T(g, note[k], left, 300 + 17.0 * static_cast<double>(k), 12, false, 120, 120, 130, a);
  Btn(g, page, kMain, Loc::T("Continuer"), W - 176, H - 74, 140, true, FormatIdx >= 0, a);
}

void ExportWizard::DrawContent(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double left = 36 + dx, width = W - 72;
  Heading(g, Loc::T("Que voulez-vous exporter ?"),
          Loc::T("Vers ") + (FormatIdx == kCSV ? Loc::T("un tableur CSV") : Loc::T("un fichier HTML")), 36, dx, a);

  SwitchCard favorites;
  favorites.id = kFavorites;
  favorites.title = Loc::T("Favoris et dossiers");
  if (FavN > 0) {
    favorites.detail = Plural(FavN, Loc::T("favori"), Loc::T("favoris"));
    if (FolderN > 0) favorites.detail += " · " + Plural(FolderN, Loc::T("dossier"), Loc::T("dossiers"));
  } else {
    favorites.detail = Loc::T("Aucun favori à exporter.");
  }
  favorites.position = SwFav;
  favorites.fade = FavN > 0 ? 1 : 0.5;
  favorites.clickable = FavN > 0;
  DrawSwitchCard(g, page, favorites, left, 150, width, a);

  SwitchCard history;
  history.id = kHistory;
  history.history = true;
  history.title = Loc::T("Historique");
  history.detail = HistN > 0 ? Plural(HistN, Loc::T("page visitée"), Loc::T("pages visitées"))
                             : Loc::T("Aucune page dans l'historique.");
  history.position = SwHist;
  history.fade = HistN > 0 ? 1 : 0.5;
  history.clickable = HistN > 0;
  DrawSwitchCard(g, page, history, left, 240, width, a);

  DrawInfoNote(g, left, width,
               FormatIdx == kCSV
                   ? Loc::T("Le fichier utilise l'UTF-8 et le point-virgule comme séparateur, comme l'attendent "
                            "Numbers et Excel en français.")
                   // The folder as the file names it.
                   : Loc::F("Dans un fichier HTML, l'historique devient un dossier de favoris nommé « {1} » : "
                            "c'est ainsi que les autres navigateurs l'importeront.",
                            Loc::T(Exporter::kHistoryFolder)),
               a);
  Btn(g, page, kBack, Loc::T("Retour"), 36, H - 74, 90, false, true, a);
  Btn(g, page, kMain, Loc::T("Exporter…"), W - 176, H - 74, 140, true, CanExport(), a);
}

void ExportWizard::DrawDone(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  DrawDoneBadge(g, cx, a);
  TC(g, Loc::T("Exportation terminée"), cx, 262, 24, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);

  std::vector<std::string> lines;
  if (ExpFav) {
    std::string line = Plural(FavN, Loc::T("favori"), Loc::T("favoris")) +
                       Loc::T(FavN > 1 ? " exportés" : " exporté");
    if (FolderN > 0) line += " · " + Plural(FolderN, Loc::T("dossier"), Loc::T("dossiers"));
    lines.push_back(line);
  }
  if (ExpHist)
    lines.push_back(Plural(HistN, Loc::T("page d'historique"), Loc::T("pages d'historique")) +
                    Loc::T(HistN > 1 ? " exportées" : " exportée"));
  for (std::size_t i = 0; i < lines.size(); ++i)
    TC(g, lines[i], cx, 296 + 24.0 * static_cast<double>(i), 14, false, kSummaryInk.r, kSummaryInk.g, kSummaryInk.b, a);
  if (OutFile)
    TC(g, FileLine(), cx, 300 + 24.0 * static_cast<double>(lines.size()), 12, false, 130, 130, 140, a);

  Btn(g, page, kReveal, Loc::T("Afficher dans le Finder"), 36, H - 74, 190, false, true, a);
  Btn(g, page, kMain, Loc::T("Terminer"), W - 176, H - 74, 140, true, true, a);
}

void ExportWizard::DrawFailed(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx, width = W - 72;
  DrawAlertBadge(g, cx, a);
  TC(g, Loc::T("Exportation impossible"), cx, 262, 24, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);
  DrawFailureText(g, cx, width,
                  Loc::T("Le fichier n'a pas pu être écrit. Choisissez un autre emplacement et réessayez."), ErrText,
                  SIZE_MAX, a);
  Btn(g, page, kBack, Loc::T("Retour"), 36, H - 74, 90, false, true, a);
  Btn(g, page, kMain, Loc::T("Réessayer"), W - 176, H - 74, 140, true, true, a);
}
