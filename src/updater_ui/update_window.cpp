#include "updater_ui/update_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/app_icon.h"
#include "core/loc.h"
#include "core/percent.h"
#include "core/product.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/appearance.h"
#include "platform/loop.h"
#include "platform/screens.h"
#include "updater/updater.h"

namespace {

constexpr double kPi = 3.14159265;
constexpr int kIconPixels = 256;

UpdateWindow* g_current = nullptr;

platform::Font Regular(double size) { return platform::Font{"", size, false, false}; }

int Number(const std::string& text) {
  int value = 0;
  const std::string t = Text::Trim(text);
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && ptr == t.data() + t.size() ? value : 0;
}

}  // namespace

UpdateWindow::UpdateWindow()
    : CardWindow(Policy{.ink = InkPolicy::Update}, "Mise à jour de Dorv Web", kWidth, kHeight) {
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
}

UpdateWindow* UpdateWindow::Current() { return g_current; }

void UpdateWindow::OpenOrRaise() {
  const bool fresh = !g_current;
  if (fresh) {
    g_current = new UpdateWindow();
    g_current->Event_Opening();
    const std::vector<platform::Screen> screens = platform::Screens();
    if (!screens.empty()) {
      const platform::Rect area = screens.front().work_area;
      g_current->Move(area.x + (area.width - kWidth) / 2, area.y + (area.height - kHeight) / 2);
    }
  }
  // Of the updater's own doing (an offer, a start that failed): over the
  // browser window in front, never under it, and the keys being typed stay
  // in their field.
  if (Updater::OpensUnasked())
    g_current->PresentUnasked();
  else
    g_current->Present();
}

void UpdateWindow::Event_Opening() {
  IconPic = AppIcon::Make(kIconPixels);
  StepNo = LastStage = Updater::CurrentStage();
  OpenCard(true);
}

void UpdateWindow::Closing() {
  if (g_current == this) g_current = nullptr;
  Updater::WindowClosed();
}

void UpdateWindow::Tick() {
  if (!Closed) {
    const int stage = Updater::CurrentStage();
    if (stage == Updater::kDownloading) Updater::PollDownload();
    if (stage != LastStage) {
      LastStage = stage;
      GoStep(stage);
      if (stage == Updater::kReady || stage == Updater::kUpToDate) DoneStart = Now();
    }
    Prog += (Updater::Percent() - Prog) * 0.14;
  }
  CardKit::Tick();
}

void UpdateWindow::Act(int id) {
  if (id == 4) {
    Close();
    return;
  }
  switch (StepNo) {
    case Updater::kOffer:
      if (id == 1) {
        Updater::SkipThisVersion();
        Close();
      } else if (id == 2) {
        Updater::StartDownload();
      } else if (id == 3) {
        Close();
      }
      break;
    case Updater::kDownloading:
      if (id == 1) Updater::CancelDownload();
      break;
    case Updater::kReady:
      if (id == 1) Close();
      if (id == 2) {
        if (Updater::InstallMode() == 0)
          Updater::InstallNow();
        else
          Updater::RevealDownloaded();
      }
      break;
    case Updater::kUpToDate:
      if (id == 2) Close();
      break;
    case Updater::kFailed:
      if (id == 1) Close();
      if (id == 2) Updater::Retry();
      if (id == 3) Updater::OpenDownloadPage();
      break;
    case Updater::kChecking:
      if (id == 1) Close();
      break;
    default:
      break;
  }
}

// ---- texts ----

std::string UpdateWindow::FmtBytes(double n) { return DownloadManager::SizeText(std::llround(n)); }

std::string UpdateWindow::FrDate(const std::string& date) {
  const std::vector<std::string> parts = Text::Split(date, '-');
  if (parts.size() < 3) return date;
  const int month = Number(parts[1]);
  if (month < 1 || month > 12) return date;
  return Loc::LongDate(Number(parts[2]), month, Number(parts[0]));
}

std::string UpdateWindow::TimeLeft(double seconds) {
  if (seconds < 60) return Loc::F("{1} s restantes", std::to_string(static_cast<long>(std::ceil(seconds))));
  return Loc::F("{1} min restantes", std::to_string(static_cast<long>(std::ceil(seconds / 60))));
}

// ---- drawing ----

void UpdateWindow::DrawIcon(platform::Graphics& g, double x, double y, double size, double a) const {
  if (a < 0.5) return;
  if (!IconPic.IsEmpty()) {
    g.DrawPicture(IconPic, x, y, size, size);
    return;
  }
  g.SetColor(Ink(10, 100, 216, a));
  g.FillRoundRect(x, y, size, size, 0.12 * size);
  TC(g, "Dw", x + size / 2, y + 0.64 * size, 0.36 * size, true, 255, 255, 255, a);
}

void UpdateWindow::DrawSpinner(platform::Graphics& g, double cx, double cy, double r, double a) const {
  g.SetPenWidth(3);
  const int phase = static_cast<int>(std::floor(Now() * 12)) % 12;
  for (int i = 0; i < 12; ++i) {
    const double angle = (30.0 * i - 90) * kPi / 180;
    const double opacity = (1 - ((phase - i + 12) % 12) / 12.0) * 0.9 * a;
    g.SetColor(Ink(90, 90, 98, opacity));
    g.DrawLine(cx + std::cos(angle) * 0.55 * r, cy + std::sin(angle) * 0.55 * r, cx + std::cos(angle) * r,
               cy + std::sin(angle) * r);
  }
  g.SetPenWidth(1);
}

void UpdateWindow::DrawDoneDisc(platform::Graphics& g, double cx, double a) const {
  const double t = Now() - DoneStart;
  const double cy = 136;
  const double r = (t - 0.3) / 0.9;
  if (r > 0 && r < 1) {
    g.SetPenWidth(2);
    g.SetColor(Ink(52, 199, 89, 0.4 * (1 - r) * a));
    const double radius = 48 + 22 * r;
    g.StrokeOval(cx - radius, cy - radius, 2 * radius, 2 * radius);
    g.SetPenWidth(1);
  }
  const double k = std::min(t / 0.45, 1.0);
  const double u = k - 1;
  const double R = 46 * (1 + 2.70158 * u * u * u + 1.70158 * u * u);
  if (R > 0) {
    g.SetColor(Ink(52, 199, 89, a));
    g.FillOval(cx - R, cy - R, 2 * R, 2 * R);
    if (R > 2) {
      g.SetColor(Ink(48, 192, 85, a));
      g.FillOval(cx - R + 2, cy - R + 2, 2 * R - 4, 2 * R - 4);
    }
  }
  DrawCheck(g, cx, cy, 1.15, std::clamp((t - 0.22) / 0.5, 0.0, 1.0), 255, 255, 255, a);
}

void UpdateWindow::DrawPage(platform::Graphics& g, int page, double dx, double a) {
  if (a <= 0.01) return;
  switch (page) {
    case Updater::kOffer:
      DrawOffer(g, dx, a);
      break;
    case Updater::kDownloading:
      DrawDownload(g, dx, a);
      break;
    case Updater::kPreparing:
      DrawPreparing(g, dx, a);
      break;
    case Updater::kReady:
      DrawReady(g, dx, a);
      break;
    case Updater::kUpToDate:
      DrawUpToDate(g, dx, a);
      break;
    case Updater::kFailed:
      DrawFailure(g, dx, a);
      break;
    case Updater::kChecking:
      DrawChecking(g, dx, a);
      break;
    default:
      break;
  }
}

void UpdateWindow::DrawOffer(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  T(g, Loc::T("Une nouvelle version est disponible"), 128 + dx, 92, 20, true, 29, 29, 31, a);
  const std::vector<std::string> summary = WrapLines(
      Loc::F("Dorv Web {1} est disponible. Vous utilisez la version {2}.", Updater::NewVersion, Product::kVersion),
      Regular(13.5), W - 164);
  for (std::size_t i = 0; i < summary.size(); ++i)
    T(g, summary[i], 128 + dx, 116 + 19.0 * i, 13.5, false, 100, 100, 110, a);
  const double y = 116 + 19.0 * summary.size();
  double b = summary.empty() ? 116 : y - 19;
  if (!Updater::NewDate.empty()) {
    T(g, Loc::T("Publiée le ") + FrDate(Updater::NewDate), 128 + dx, y + 2, 12, false, 130, 130, 140, a);
    b = y + 2;
  }
  DrawIcon(g, 36 + dx, (78 + b + 4) / 2 - 36, 72, a);

  std::vector<std::string> notes = Updater::NewNotes;
  if (notes.empty()) notes.push_back(Loc::T("Améliorations et corrections."));
  struct Line {
    bool bullet;
    std::string text;
  };
  std::vector<Line> lines;
  for (const std::string& note : notes) {
    const std::vector<std::string> wrapped = WrapLines(note, Regular(13.5), W - 124);
    for (std::size_t i = 0; i < wrapped.size(); ++i) lines.push_back({i == 0, wrapped[i]});
  }
  const std::size_t n = std::min<std::size_t>(lines.size(), 9);
  g.SetColor(PanelInk(0.62 * a));
  g.FillRoundRect(36 + dx, 186, W - 72, 44 + 19.0 * n + 14, 8);
  T(g, Loc::T("NOUVEAUTÉS"), 56 + dx, 212, 11, true, 110, 110, 118, a);
  for (std::size_t i = 0; i < n; ++i) {
    const double line_y = 236 + 19.0 * i;
    if (lines[i].bullet) {
      g.SetColor(Ink(10, 100, 216, a));
      g.FillOval(58 + dx, line_y - 8, 6, 6);
    }
    T(g, lines[i].text, 74 + dx, line_y, 13.5, false, 29, 29, 31, a);
  }
  if (lines.size() > 9) T(g, "…", 74 + dx, 407, 13.5, false, 110, 110, 118, a);

  Btn(g, Updater::kOffer, 1, Loc::T("Ignorer cette version"), 36, H - 74, 170, false, true, a);
  Btn(g, Updater::kOffer, 3, Loc::T("Plus tard"), 212, H - 74, 96, false, true, a);
  Btn(g, Updater::kOffer, 2, Loc::T("Installer la mise à jour"), W - 246, H - 74, 210, true, true, a);
}

void UpdateWindow::DrawDownload(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  DrawIcon(g, 36 + dx, 62, 72, a);
  T(g, Loc::T("Téléchargement de la mise à jour"), 128 + dx, 92, 20, true, 29, 29, 31, a);
  T(g, std::string(Product::kName) + " " + Updater::NewVersion, 128 + dx, 116, 13.5, false, 100, 100, 110, a);
  g.SetColor(Ink(120, 120, 128, 0.2 * a));
  g.FillRoundRect(36 + dx, 222, W - 72, 12, 6);
  const double f = (W - 72) * Prog;
  if (f > 0.5) {
    g.SetColor(Ink(10, 100, 216, a));
    g.FillRoundRect(36 + dx, 222, std::max(f, 12.0), 12, 6);
    const double now = Now();
    const double s = (0.7 * now - std::floor(0.7 * now)) * (f + 60) - 30;
    if (s > 4 && s < f - 14) {
      g.SetColor(Ink(255, 255, 255, 0.35 * a));
      g.FillRoundRect(36 + dx + s, 224, 22, 8, 4);
    }
  }
  TC(g, Percent::Of(std::lround(100 * Prog)), cx, 190, 26, true, 29, 29, 31, a);
  const double received = static_cast<double>(Updater::ReceivedBytes());
  const double total = static_cast<double>(Updater::TotalBytes());
  const std::string amount = total > 0 ? FmtBytes(received) + Loc::T(" sur ") + FmtBytes(total) : FmtBytes(received);
  T(g, amount, 36 + dx, 258, 12.5, false, 100, 100, 110, a);
  if (Updater::SpeedBps > 1) {
    std::string speed = FmtBytes(Updater::SpeedBps) + "/s";
    if (total > 0) speed += " · " + TimeLeft((total - received) / Updater::SpeedBps);
    g.SetFont(Regular(12.5));
    const double width = g.TextWidth(speed);
    T(g, speed, 36 + dx + (W - 72) - width, 258, 12.5, false, 100, 100, 110, a);
  }
  Btn(g, Updater::kDownloading, 1, Loc::T("Annuler"), 36, H - 74, 100, false, true, a);
}

void UpdateWindow::DrawPreparing(platform::Graphics& g, double dx, double a) {
  const double W = g.Width();
  const double cx = W / 2 + dx;
  DrawSpinner(g, cx, 130, 26, a);
  TC(g, Loc::T("Préparation de la mise à jour"), cx, 214, 22, true, 29, 29, 31, a);
  TC(g, Loc::T("Quelques instants, Dorv Web vérifie le fichier reçu."), cx, 240, 13.5, false, 100, 100, 110, a);
  const char* labels[] = {"Téléchargement terminé", "Vérification de l'intégrité du fichier",
                          "Contrôle de l'application"};
  for (int i = 0; i < 3; ++i) {
    const double x0 = (W - 340) / 2 + dx;
    const double y0 = 288 + 36.0 * i;
    const double mx = x0 + 11, my = y0 + 11;
    const int state = Updater::StepState(i);
    if (state == 2) {
      g.SetColor(Ink(52, 199, 89, a));
      g.FillOval(x0, y0, 22, 22);
      DrawCheck(g, mx, my, 0.36, 1, 255, 255, 255, a);
    } else if (state == 1) {
      g.SetPenWidth(2);
      const int head = static_cast<int>(std::floor(14 * Now()));
      for (int j = 0; j < 12; ++j) {
        const double angle = (30.0 * j - 90) * kPi / 180;
        g.SetColor(Ink(90, 90, 98, (1 - ((head - j + 120) % 12) / 12.0) * a));
        g.DrawLine(mx + std::cos(angle) * 5, my + std::sin(angle) * 5, mx + std::cos(angle) * 10,
                   my + std::sin(angle) * 10);
      }
      g.SetPenWidth(1);
    } else {
      g.SetPenWidth(1.5);
      g.SetColor(Ink(120, 120, 128, 0.3 * a));
      g.StrokeOval(x0 + 1, y0 + 1, 20, 20);
      g.SetPenWidth(1);
    }
    T(g, Loc::T(labels[i]), x0 + 36, y0 + 16, 13.5, state == 1, 29, 29, 31, state == 0 ? 0.5 * a : a);
  }
}

void UpdateWindow::DrawReady(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  DrawDoneDisc(g, cx, a);
  TC(g, Loc::T("La mise à jour est prête"), cx, 242, 23, true, 29, 29, 31, a);
  const bool swap = Updater::InstallMode() == 0;
  const std::string message =
      swap ? Loc::F("Dorv Web va se fermer puis se rouvrir en version {1}. Pensez à terminer vos téléchargements en "
                    "cours.",
                    Updater::NewVersion)
           : Loc::T("Le dossier de Dorv Web n'est pas modifiable avec votre compte. La nouvelle version est prête : "
                    "remplacez l'application depuis le Finder.");
  const std::vector<std::string> lines = WrapLines(message, Regular(13.5), W - 112);
  for (std::size_t i = 0; i < lines.size(); ++i) TC(g, lines[i], cx, 274 + 20.0 * i, 13.5, false, 90, 90, 100, a);
  Btn(g, Updater::kReady, 1, Loc::T("Plus tard"), 36, H - 74, 110, false, true, a);
  Btn(g, Updater::kReady, 2, Loc::T(swap ? "Redémarrer maintenant" : "Afficher dans le Finder"), W - 246, H - 74, 210,
      true, true, a);
}

void UpdateWindow::DrawUpToDate(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  DrawDoneDisc(g, cx, a);
  TC(g, Loc::T("Vous utilisez la dernière version"), cx, 242, 23, true, 29, 29, 31, a);
  TC(g, std::string(Product::kName) + " " + Product::kVersion, cx, 270, 14, false, 100, 100, 110, a);
  Btn(g, Updater::kUpToDate, 2, "OK", W - 176, H - 74, 140, true, true, a);
}

void UpdateWindow::DrawFailure(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  g.SetColor(Ink(255, 159, 10, a));
  g.FillOval(cx - 46, 90, 92, 92);
  g.SetColor(Ink(255, 255, 255, a));
  g.FillRoundRect(cx - 4, 110, 8, 30, 2);
  g.FillOval(cx - 5, 148, 10, 10);
  TC(g, Loc::T("Mise à jour impossible"), cx, 230, 23, true, 29, 29, 31, a);
  // The dark look reads this on its light wash only in the mid-grey of its other secondary texts.
  const bool dark = platform::AppDrawsDark();
  const std::vector<std::string> lines = WrapLines(Updater::ErrText, Regular(13.5), W - 102);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (dark)
      TC(g, lines[i], cx, 262 + 21.0 * i, 13.5, false, 100, 100, 110, a);
    else
      TC(g, lines[i], cx, 262 + 21.0 * i, 13.5, false, 80, 80, 90, a);
  }
  Btn(g, Updater::kFailed, 1, Loc::T("Fermer"), 36, H - 74, 100, false, true, a);
  Btn(g, Updater::kFailed, 2, Loc::T("Réessayer"), W - 176, H - 74, 140, true, true, a);
  if (Updater::HasPage())
    Btn(g, Updater::kFailed, 3, Loc::T("Page de téléchargement"), W - 388, H - 74, 200, false, true, a);
}

void UpdateWindow::DrawChecking(platform::Graphics& g, double dx, double a) {
  const double W = g.Width(), H = g.Height();
  const double cx = W / 2 + dx;
  DrawSpinner(g, cx, 150, 28, a);
  TC(g, Loc::T("Recherche de mises à jour…"), cx, 238, 22, true, 29, 29, 31, a);
  TC(g, Loc::F("Version actuelle : {1}", Product::kVersion), cx, 264, 13.5, false, 100, 100, 110, a);
  Btn(g, Updater::kChecking, 1, Loc::T("Fermer"), 36, H - 74, 100, false, true, a);
}
