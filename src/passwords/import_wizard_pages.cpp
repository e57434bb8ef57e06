// The import wizard's five pages, painted on the card at every frame. Their
// inks follow the look, but for the coloured tiles and the white glyphs on
// them; the buttons stay in place during a page slide and only fade.
#include <algorithm>

#include "core/loc.h"
#include "core/text.h"
#include "passwords/import_wizard.h"

namespace {

platform::Font UiFont(double size) { return platform::Font{"", size, false, false}; }

using Rgb = CardKit::Rgb;
constexpr Rgb kInk{29, 29, 31};
constexpr Rgb kBody{110, 110, 120};
constexpr Rgb kPale{130, 130, 140};
constexpr Rgb kSummary{80, 80, 90};
constexpr Rgb kAccent{10, 100, 216};
constexpr Rgb kGreen{52, 199, 89};
constexpr Rgb kOrange{255, 159, 10};
constexpr Rgb kWhite{255, 255, 255};

}  // namespace

void ImportWizard::Card(platform::Graphics& g, double x, double y, double w, double h, double a) const {
  g.SetColor(RowFill(0.62 * a));
  g.FillRoundRect(x, y, w, h, 8);
}

void ImportWizard::DrawPage(platform::Graphics& g, int page, double dx, double alpha) {
  if (alpha <= 0.01) return;
  g.SetPenWidth(1);
  switch (page) {
    case kIntroPage:
      DrawIntro(g, dx, alpha);
      break;
    case kReadyPage:
      DrawReady(g, page, dx, alpha);
      break;
    case kProgressPage:
      DrawImporting(g, dx, alpha);
      break;
    case kDonePage:
      DrawDone(g, dx, alpha);
      break;
    case kFailurePage:
      DrawFailed(g, dx, alpha);
      break;
    default:
      break;
  }
}

void ImportWizard::DrawIntro(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double L = 36 + dx, CW = W - 72, BY = H - 36 - 38;

  // The icon: three dots circling a key.
  const double ix = 68 + dx, iy = 92;
  const Rgb dots[3] = {kGreen, kOrange, {27, 140, 242}};
  DrawEmblemDisc(g, ix, iy, dots, a);
  g.SetColor(Fixed(kWhite.r, kWhite.g, kWhite.b, a));
  g.SetPenWidth(2.4);
  g.StrokeOval(ix - 11, iy - 2, 11, 11);
  g.DrawLine(ix - 3, iy + 1, ix + 9, iy - 11);
  g.DrawLine(ix + 5, iy - 7, ix + 9, iy - 3);
  g.DrawLine(ix + 2, iy - 4, ix + 5, iy - 1);
  g.SetPenWidth(1);

  T(g, Loc::T("Importer des mots de passe"), 120 + dx, 88, 20, true, kInk.r, kInk.g, kInk.b, a);
  T(g, Loc::T("Depuis le Trousseau d'accès ou un autre navigateur."), 120 + dx, 112, 13.5, false, 100, 100,
    110, a);

  const std::string steps[3] = {Loc::T("Ouvrez l'app Mots de passe de macOS."),
                                Loc::T("Choisissez Fichier > Exporter tous les mots de passe…, puis enregistrez le "
                                       "fichier CSV."),
                                Loc::T("Revenez ici et choisissez ce fichier.")};
  // Each card grows with its text; the cards and the note below them stack.
  double y = 160;
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> lines = WrapLines(steps[i], UiFont(13.5), CW - 80);
    const double h = std::max(62.0, 26 + 18.0 * static_cast<double>(lines.size()));
    Card(g, L, y, CW, h, a);
    g.SetColor(Fixed(kAccent.r, kAccent.g, kAccent.b, a));
    g.FillOval(L + 16, y + h / 2 - 14, 28, 28);
    WhiteText(g, std::to_string(i + 1), L + 30, y + h / 2 + 6, 14, true, true, a);
    const double first = lines.size() >= 2 ? y + 28 : y + 36;
    for (std::size_t k = 0; k < lines.size(); ++k)
      T(g, lines[k], L + 58, first + 18.0 * static_cast<double>(k), 13.5, false, kInk.r, kInk.g, kInk.b, a);
    y += h + 10;
  }

  const std::vector<std::string> note = WrapLines(
      Loc::T("Vos mots de passe sont chiffrés dans le coffre de Dorv Web. Le fichier CSV, lui, est en "
             "clair : l'assistant propose de le placer dans la corbeille ensuite."),
      UiFont(12), CW);
  for (std::size_t k = 0; k < note.size(); ++k)
    T(g, note[k], L, y + 12 + 17.0 * static_cast<double>(k), 12, false, kBody.r, kBody.g, kBody.b, a);

  Btn(g, kIntroPage, kMain, Loc::T("Choisir le fichier CSV…"), W - 36 - 210, BY, 210, true, true, a);
}

void ImportWizard::DrawReady(platform::Graphics& g, int page, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double L = 36 + dx, CW = W - 72, BY = H - 36 - 38, RX = W - 36 - 140;

  Heading(g, Loc::T("Prêt à importer"), Loc::F("Fichier : {1}", FileName()), 36, dx, a);

  Card(g, L, 150, CW, 118, a);
  g.SetColor(Fixed(kAccent.r, kAccent.g, kAccent.b, a));
  g.FillRoundRect(L + 16, 166, 44, 44, 6.5);
  g.SetColor(Fixed(kWhite.r, kWhite.g, kWhite.b, a));
  g.SetPenWidth(2.2);
  g.StrokeOval(L + 24, 181, 13, 13);
  g.DrawLine(L + 35, 184, L + 51, 172);
  g.DrawLine(L + 45, 177, L + 49, 181);
  g.SetPenWidth(1);

  T(g, Plural(Logins->Total(), Loc::T("identifiant"), Loc::T("identifiants")), L + 76, 188, 17, true, kInk.r,
    kInk.g, kInk.b, a);
  std::string detail;
  if (const int otp = Logins->WithOTP(); otp > 0)
    detail = Plural(otp, Loc::T("avec code unique"), Loc::T("avec code unique"));
  if (const int notes = Logins->WithNotes(); notes > 0) {
    if (!detail.empty()) detail += " · ";
    detail += Plural(notes, Loc::T("avec notes"), Loc::T("avec notes"));
  }
  if (detail.empty()) detail = Loc::T("Identifiants et mots de passe");
  T(g, detail, L + 76, 208, 12.5, false, kBody.r, kBody.g, kBody.b, a);

  std::string sites = Logins->SiteAt(0);
  if (Logins->Total() >= 2) sites += ", " + Logins->SiteAt(1);
  if (Logins->Total() >= 3) sites += ", " + Logins->SiteAt(2);
  std::string examples = Loc::F("Ex. : {1}", sites);
  if (platform::MeasureText(examples, UiFont(12)).width > CW - 92)
    examples = Text::LeftChars(examples, 48) + "…";
  T(g, examples, L + 76, 234, 12, false, kPale.r, kPale.g, kPale.b, a);

  Card(g, L, 288, CW, 70, a);
  if (OffersTrash()) {
    T(g, Loc::T("Mettre le fichier CSV à la corbeille"), L + 18, 318, 14.5, true, kInk.r, kInk.g, kInk.b, a);
    T(g, Loc::T("Il contient vos mots de passe en clair."), L + 18, 338, 12.5, false, kBody.r, kBody.g,
      kBody.b, a);
    DrawSwitch(g, W - 36 - 70 + dx, 308, SwTrash, a);
    if (page == StepNo) AddHit(kTrashSwitch, L, 288, CW, 70);
  } else {
    T(g, Loc::T("Le fichier CSV reste en place"), L + 18, 318, 14.5, true, kInk.r, kInk.g, kInk.b, a);
    const std::vector<std::string> why = WrapLines(
        Loc::T("Certaines lignes ne sont pas importées telles quelles : gardez-le pour les vérifier."),
        UiFont(12), CW - 36);
    for (std::size_t k = 0; k < why.size() && k < 2; ++k)
      T(g, why[k], L + 18, 336 + 15 * static_cast<double>(k), 12, false, kBody.r, kBody.g, kBody.b, a);
  }

  Btn(g, kReadyPage, kBack, Loc::T("Retour"), 36, BY, 90, false, true, a);
  Btn(g, kReadyPage, kMain, Loc::T("Importer"), RX, BY, 140, true, true, a);
}

void ImportWizard::DrawImporting(platform::Graphics& g, double dx, double a) {
  Heading(g, Loc::T("Importation en cours"), Loc::T("Une authentification peut vous être demandée."), 36, dx,
          a);
  DrawTaskProgress(g, dx, a);
}

void ImportWizard::DrawDone(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx, CW = W - 72, BY = H - 36 - 38, RX = W - 36 - 140;
  DrawDoneBadge(g, cx, a);

  TC(g, Loc::T("Importation terminée"), cx, 262, 24, true, kInk.r, kInk.g, kInk.b, a);
  std::vector<std::string> summary;
  if (Counts.size() >= 4) {
    std::string first =
        Plural(static_cast<int>(Counts[0]), Loc::T("identifiant ajouté"), Loc::T("identifiants ajoutés"));
    if (Counts[1] > 0)
      first += " · " + Plural(static_cast<int>(Counts[1]), Loc::T("mis à jour"), Loc::T("mis à jour"));
    summary.push_back(first);
    if (Counts[2] > 0)
      summary.push_back(Plural(static_cast<int>(Counts[2]), Loc::T("identifiant déjà présent, ignoré"),
                               Loc::T("identifiants déjà présents, ignorés")));
  }
  for (std::size_t i = 0; i < summary.size(); ++i)
    TC(g, summary[i], cx, 296 + 24.0 * static_cast<double>(i), 14, false, kSummary.r, kSummary.g, kSummary.b,
       a);
  if (!TrashMsg.empty()) {
    const std::vector<std::string> lines = WrapLines(TrashMsg, UiFont(12), CW - 40);
    const double first = 296 + 24.0 * static_cast<double>(summary.size()) + 6;
    for (std::size_t i = 0; i < lines.size(); ++i)
      TC(g, lines[i], cx, first + 17.0 * static_cast<double>(i), 12, false, kPale.r, kPale.g, kPale.b, a);
  }

  Btn(g, kDonePage, kOpenManager, Loc::T("Ouvrir les mots de passe"), 36, BY, 220, false, true, a);
  Btn(g, kDonePage, kMain, Loc::T("Terminer"), RX, BY, 140, true, true, a);
}

void ImportWizard::DrawFailed(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx, CW = W - 72, BY = H - 36 - 38, RX = W - 36 - 140;

  DrawAlertBadge(g, cx, a);

  TC(g, Loc::T("Importation impossible"), cx, 262, 24, true, kInk.r, kInk.g, kInk.b, a);
  const std::vector<std::string> lines = WrapLines(ErrText, UiFont(13.5), CW - 30);
  for (std::size_t i = 0; i < lines.size(); ++i)
    TC(g, lines[i], cx, 294 + 21.0 * static_cast<double>(i), 13.5, false, kSummary.r, kSummary.g, kSummary.b,
       a);

  Btn(g, kFailurePage, kBack, Loc::T("Retour"), 36, BY, 90, false, true, a);
  Btn(g, kFailurePage, kMain, Loc::T("Réessayer"), RX, BY, 140, true, true, a);
}
