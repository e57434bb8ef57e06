/*
 * Runs the site card: measures the report's rows, animates the card and paints it. Setup starts
 * the report and the frame clock; the report's callback leads to Relayout, which wraps the rows
 * and sums their heights. Tick then advances the animation values, lays the card out, resizes it
 * and repaints, and DrawPage paints from those same fields. Frames run only while something moves,
 * so a change to the rows or the details has to start them again. Place must come before the first
 * frame, which moves the card to BaseLeft and BaseTop.
 */
#include "siteperms_ui/site_info_window.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "theme/icons.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStartHeight = 330;
constexpr int kMinHeight = 200;
constexpr int kFrameMs = 16;
constexpr int kCopiedMs = 1800;
constexpr double kValueWidth = 300;
// Must equal the 17 per line in SiteCardLayout::RowHeight, or wrapped values outgrow their rows.
constexpr double kLine = 17;
constexpr double kBadgeX = 53, kBadgeY = 62;
constexpr double kHeaderX = 96;
constexpr double kPanelX = 24, kPanelW = 332;
constexpr double kRowX = 40;

platform::Font FontOf(double size, bool bold = false) { return platform::Font{"", size, bold, false}; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

}  // namespace

SiteInfoWindow::SiteInfoWindow()
    : CardWindow({CardKit::InkPolicy::Theme, SiteCardLayout::kClose, "Fermer", true}, "Sécurité du site", kWidth,
                 kStartHeight) {
  SetMinimumSize(kWidth, kMinHeight);
  // Rows come after the card has opened; through this callback they are wrapped and measured when
  // they do.
  report_.Relayout = [this] { Relayout(); };
}

SiteInfoWindow* SiteInfoWindow::Make() {
  auto* window = new SiteInfoWindow();
  // Invisible until the first frame.
  window->OpenCard(false);
  return window;
}

// Fills lines greedily. If ten characters fit, a word of fifteen gives a line of ten, and its last
// five start the next line, where following words may join them.
std::vector<std::string> SiteInfoWindow::WrapText(const std::string& text, const platform::Font& font,
                                                  double max_width) {
  auto width = [&font](const std::string& s) { return platform::MeasureText(s, font).width; };
  // Cuts at code-point boundaries only.
  auto prefix_fitting = [&](const std::string& word) {
    // Drops one code point at a time from the end until the rest fits. The first code point stays
    // even when it is too wide, so the result is never 0 and the caller's loop moves on.
    std::size_t end = word.size();
    while (end > 1) {
      std::size_t cut = end - 1;
      while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
      if (cut == 0) break;
      if (width(word.substr(0, end)) <= max_width) break;
      end = cut;
    }
    return end;
  };
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : Text::Split(text, ' ')) {
    while (width(word) > max_width && word.size() > 1) {
      // A word too wide for any line starts on a fresh one. The clear is needed because a
      // moved-from string has no definite content.
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      const std::size_t end = prefix_fitting(word);
      // Reached when the word is a single multi-byte character wider than the line: it cannot be
      // cut and is placed below like an ordinary word.
      if (end >= word.size()) break;
      lines.push_back(word.substr(0, end));
      word = word.substr(end);
    }
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(candidate) > max_width) {
      lines.push_back(std::move(line));
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  // An empty value still takes one line, so its row keeps a height.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

void SiteInfoWindow::Setup(const std::string& url,
                           std::function<std::optional<platform::CertificateInfo>()> certificate,
                           const std::string& failure) {
  // The certificate reader and the failure text go in before the report's own Setup, so that both
  // are there when it starts.
  report_.Certificate = std::move(certificate);
  report_.Failure = failure;
  report_.Setup(url);
  // Time zero for the appearing, badge, padlock and ring phases in Tick.
  AppearStart = Now();
  StartTick();
}

void SiteInfoWindow::Place(int left, int top) {
  BaseLeft = left;
  BaseTop = top;
  Move(left, top);
}

void SiteInfoWindow::Relayout() {
  // RowLines and RowH run parallel to the report's Rows, one entry each in the same order, so they
  // are emptied and refilled together. A value of three lines gives a row of 24 + 3 * 17 = 75.
  RowLines.clear();
  RowH.clear();
  SummaryH = DetailH = 0;
  const platform::Font font = FontOf(13);
  for (const SiteInfo::Row& row : report_.Rows) {
    const std::vector<std::string> lines = WrapText(row.value, font, kValueWidth);
    RowLines.push_back(JoinLines(lines));
    const double h = SiteCardLayout::RowHeight(static_cast<int>(lines.size()));
    RowH.push_back(h);
    (row.detail ? DetailH : SummaryH) += h;
  }
  CanCopy = !report_.Rows.empty();
  // A card at rest has no frames running; without a new one the window would keep its old height.
  StartTick();
}

// Copies the frame into the fields that painting and hit testing share; the height is returned,
// not kept.
double SiteInfoWindow::ComputeLayout() {
  const SiteCardLayout::Frame f = SiteCardLayout::Compute(report_.Loading, SummaryH, DetailH, DetailsAnim);
  SumY = f.SumY;
  SumHgt = f.SumHgt;
  HasDetails = f.HasDetails;
  DiscY = f.DiscY;
  DetY = f.DetY;
  DetHgt = f.DetHgt;
  FootY = f.FootY;
  return f.Height;
}

// Passes on the last computed positions instead of a new layout, so a click is judged by what was
// laid out for the screen. Only the fields the hit test reads are filled.
int SiteInfoWindow::HitAt(int x, int y) const {
  SiteCardLayout::Frame f;
  f.HasDetails = HasDetails;
  f.DiscY = DiscY;
  f.FootY = FootY;
  return SiteCardLayout::HitAt(f, CanCopy, x, y, kWidth);
}

void SiteInfoWindow::Act(int id) {
  switch (id) {
    case SiteCardLayout::kClose:
    case SiteCardLayout::kOk:
      CloseCard();
      break;
    case SiteCardLayout::kExpander:
      // Only the goal flips here; Tick moves DetailsAnim towards it, so a press in mid-slide turns
      // the panel back from where it is.
      DetailsOpen = !DetailsOpen;
      StartTick();
      break;
    case SiteCardLayout::kCopy:
      CopyDetails();
      break;
    default:
      break;
  }
}

void SiteInfoWindow::Tick() {
  if (Closed) {
    // No further frame is asked for, which ends the clock of a closed card.
    TickRunning = false;
    return;
  }
  const double t = Now() - AppearStart;
  const double a = std::min(1.0, std::max(0.0, t) / 0.38);
  // Fast at first, then slowing: halfway through the time, AppearE is already 0.875.
  AppearE = 1 - std::pow(1 - a, 3);
  // The phases overlap on one clock: badge from 0.06 to 0.66, padlock from 0.42 to 0.80, then the
  // ring from 0.80 to 1.80, starting as the padlock has closed.
  BadgeT = Clamp01((t - 0.06) / 0.6);
  LockT = Clamp01((t - 0.42) / 0.38);
  RingT = Clamp01((t - 0.8) / 1.0);
  const double target = DetailsOpen ? 1 : 0;
  bool moving = false;
  if (std::abs(DetailsAnim - target) > 0.004) {
    // Each frame covers 22 % of what is left: 0.22, then 0.39, and so on. That alone never
    // arrives, so within 0.004 the value snaps to its goal, after some 23 frames for a full slide.
    DetailsAnim += (target - DetailsAnim) * 0.22;
    moving = true;
  } else {
    DetailsAnim = target;
  }
  if (report_.Loading) ++SpinPhase;
  SetCardAlpha(AppearE);
  // It slides 10 px down into place while it fades in.
  if (a < 1) {
    Move(BaseLeft, BaseTop + static_cast<int>(std::lround((AppearE - 1) * 10)));
  } else if (!TopSettled) {
    // One last move to the exact resting place, since the last sliding frame may have stopped
    // short of it.
    Move(BaseLeft, BaseTop);
    TopSettled = true;
  }
  const int height = static_cast<int>(std::lround(ComputeLayout()));
  // Resizes only when the rounded height differs, not on every frame.
  if (height != ContentSize().height) Resize(kWidth, height);
  RepaintStage();
  // The ring ends last, so RingT covers the badge and the padlock too.
  if (a < 1 || RingT < 1 || report_.Loading || moving)
    Later(kFrameMs, &CardKit::Tick);
  else
    TickRunning = false;
}

void SiteInfoWindow::CopyDetails() {
  std::vector<std::string> lines{"Site : " + report_.PageURL};
  // Takes the report's own values, not the wrapped RowLines, and includes the detail rows even
  // while their panel is shut.
  for (const SiteInfo::Row& row : report_.Rows) lines.push_back(row.label + " : " + row.value);
  platform::clipboard::SetText(JoinLines(lines));
  Copied = true;
  RepaintStage();
  // Each copy has its own reset: the mark goes 1.8 s after the first.
  Later(kCopiedMs, static_cast<void (CardKit::*)()>(&SiteInfoWindow::ResetCopied));
}

void SiteInfoWindow::ResetCopied() {
  Copied = false;
  // The delayed call may come after the card has closed, when there is nothing left to repaint.
  if (!Closed) RepaintStage();
}

// Only once it has had the focus: showing it may pass through a deactivation.
void SiteInfoWindow::Event_Activated() { shown_ = true; }

void SiteInfoWindow::Event_Deactivated() {
  if (shown_ && !Closed) CloseCard();
}

bool SiteInfoWindow::Event_KeyDown(const platform::KeyEvent& e) {
  if (e.key != "Escape" && e.key != "Return" && e.key != "KP_Enter") return false;
  CloseCard();
  return true;
}

void SiteInfoWindow::Closing() { report_.Close(); }

// ---- painting ----

void SiteInfoWindow::DrawPage(platform::Graphics& g, int, double, double) {
  // A paint can come between two frames, so the positions are worked out again from the present
  // state.
  ComputeLayout();
  DrawBadge(g);
  DrawHeader(g);

  g.SetColor(Ink(255, 255, 255, 0.58 * AppearE));
  g.FillRoundRect(kPanelX, SumY, kPanelW, SumHgt, 7);
  if (report_.Loading) {
    DrawSpinner(g, 62, SumY + SumHgt / 2, 9);
    T(g, Loc::T("Lecture du certificat…"), 86, SumY + SumHgt / 2 + 5, 13, false, 90, 90, 98, AppearE);
  } else {
    DrawRows(g, false, SumY, 0, AppearE);
  }

  const double w = kWidth;
  if (HasDetails) {
    g.SetColor(Ink(255, 255, 255, HoverId == SiteCardLayout::kExpander ? 0.78 : 0.58));
    // The 46 here and the 34 of the footer buttons repeat heights in site_card_layout.cpp; changed
    // on one side only, the shapes would no longer match their hit areas.
    g.FillRoundRect(kPanelX, DiscY, kPanelW, 46, 7);
    T(g, Loc::T("Détails du certificat"), kRowX, DiscY + 28, 13, true, 29, 29, 31, 1);
    // Points down when shut, up when open, turning over in between.
    const double cx = w - 48, cy = DiscY + 23, h = 2.5 * (1 - 2 * DetailsAnim);
    g.SetPenWidth(1.8);
    g.SetColor(Ink(110, 110, 118, 1));
    g.DrawLine(cx - 5, cy - h, cx, cy + h);
    g.DrawLine(cx, cy + h, cx + 5, cy - h);
    g.SetPenWidth(1);
    // The same threshold as in SiteCardLayout::Compute: the panel is painted just when the footer
    // has made room for it.
    if (DetHgt > 0.5) {
      g.SetColor(Ink(255, 255, 255, 0.58));
      g.FillRoundRect(kPanelX, DetY, kPanelW, DetHgt, 7);
      DrawRows(g, true, DetY, DetHgt, 1);
    }
  }

  if (CanCopy) {
    if (HoverId == SiteCardLayout::kCopy) {
      g.SetColor(Ink(120, 120, 128, 0.14));
      g.FillRoundRect(14, FootY, 160, 34, 8.5);
    }
    T(g, Copied ? Loc::T("Copié ✓") : Loc::T("Copier les détails"), 28, FootY + 22, 13, false, 10, 100, 216, 1);
  }

  const double ok_x = w - 124;
  g.SetColor(PressId == SiteCardLayout::kOk   ? platform::Color::RGB(10, 79, 168)
             : HoverId == SiteCardLayout::kOk ? platform::Color::RGB(30, 120, 232)
                                              : platform::Color::RGB(10, 100, 216));
  g.FillRoundRect(ok_x, FootY, 100, 34, 8.5);
  g.SetFont(FontOf(13, true));
  g.SetColor(platform::Color::Hex(0xFFFFFF));
  g.DrawText("OK", ok_x + (100 - g.TextWidth("OK")) / 2, FootY + 22);
  g.SetBold(false);
}

void SiteInfoWindow::DrawBadge(platform::Graphics& g) {
  // Green needs both encryption and a valid certificate. The padlock below closes for encryption
  // alone, so a bad certificate shows a closed padlock on red.
  const bool good = report_.IsSecure && report_.CertValid;
  double b = 0;
  if (BadgeT > 0) {
    const double u = BadgeT - 1;
    // Runs from 0 to 1 with a peak of about 1.1 near BadgeT 0.58, so the 56 px disc briefly
    // reaches some 62 px.
    b = 1 + 2.70158 * u * u * u + 1.70158 * u * u;  // overshoots a little, then settles
  }
  // Half a sine wave: 7 % larger at RingT 0.125 and back to nothing at 0.25, so the pulse ends
  // without a jump.
  if (good && RingT > 0 && RingT < 0.25) b *= 1 + 0.07 * std::sin(kPi * RingT / 0.25);
  if (good && RingT > 0 && RingT < 1) {
    // The ring leaves the disc's edge at radius 28 and grows to 44, while its opacity falls from
    // 0.45 to 0.
    const double r = 28 + 16 * RingT;
    g.SetPenWidth(2);
    g.SetColor(platform::Color::RGB(52, 199, 89, CardKit::Transparency(std::round(114.75 * (1 - RingT)) / 255)));
    g.StrokeOval(kBadgeX - r, kBadgeY - r, 2 * r, 2 * r);
    g.SetPenWidth(1);
  }
  const double d = 56 * b;
  if (d <= 1) return;
  g.SetColor(good ? platform::Color::RGB(45, 184, 77) : platform::Color::RGB(229, 53, 43));
  g.FillOval(kBadgeX - d / 2, kBadgeY - d / 2, d, d);
  g.SetColor(platform::Color::RGB(255, 255, 255, CardKit::Transparency(60.0 / 255)));
  g.FillOval(kBadgeX - d / 2 + 0.1 * d, kBadgeY - d / 2 + 0.04 * d, 0.8 * d, 0.5 * d);
  const platform::Color inner = good ? platform::Color::RGB(48, 192, 85) : platform::Color::RGB(236, 74, 65);
  g.SetColor(inner);
  g.FillOval(kBadgeX - d / 2 + 2, kBadgeY - d / 2 + 2, d - 4, d - 4);
  double open = 1;
  if (report_.IsSecure && LockT > 0) {
    const double u = LockT - 1;
    // Goes from 1 (open) to 0 (shut), dipping to about -0.05 on the way so that the padlock seems
    // to snap. Without https it stays at 1.
    open = 1 - (1 + 2.2 * u * u * u + 1.2 * u * u);
  }
  Icons::DrawBadgeLock(g, kBadgeX, kBadgeY, 26 * b, open, inner);
}

void SiteInfoWindow::DrawHeader(platform::Graphics& g) {
  // The text rises 6 px while the card itself slides down. Its width of 264 from x 96 leaves 20 px
  // free on the right.
  const double s = 6 * (1 - AppearE), text_w = kWidth - 116;
  T(g, report_.Title(), kHeaderX, 52 + s, 18, true, 29, 29, 31, AppearE);
  g.SetFont(FontOf(12.5, true));
  g.SetColor(Ink(80, 80, 88, AppearE));
  g.DrawText(report_.Host, kHeaderX, 72 + s, text_w);
  g.SetFont(FontOf(12));
  g.SetColor(Ink(110, 110, 118, AppearE));
  // The font is set first because the wrapping has only g to measure with. Baselines fall at 92,
  // 108 and 124, and the summary panel starts at 138.
  const std::vector<std::string> lines = CardKit::WrapLines(g, report_.Sentence(), text_w);
  for (std::size_t i = 0; i < lines.size(); ++i) g.DrawText(lines[i], kHeaderX, 92 + s + 16.0 * i);
  g.SetBold(false);
}

void SiteInfoWindow::DrawRows(platform::Graphics& g, bool details, double top, double available,
                              double opacity) {
  const std::string certificate = Loc::T("Certificat"), valid = Loc::T("Valide"), risk = Loc::T("Risque");
  double sum = 0;
  bool first = true;
  // The report may hold new rows before Relayout has measured them; the shortest list bounds the
  // loop so that no index runs past an end.
  const std::size_t count = std::min({report_.Rows.size(), RowLines.size(), RowH.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const SiteInfo::Row& row = report_.Rows[i];
    if (row.detail != details) continue;
    double o = opacity;
    if (details) {
      // Replaces the opacity passed in. With 60 px showing, a 41 px row starting at 41 gets 19 /
      // 36.9, about 0.51; the next one starts lower still and gets less than 0, hence the break.
      o = SiteCardLayout::DetailRowOpacity(available, sum, RowH[i]);
      if (o <= 0.02) break;  // and every row below it
    }
    const double y = top + sum;
    if (!first) {
      g.SetColor(Ink(0, 0, 0, 0.07 * o));
      g.DrawLine(kRowX, y, kWidth - kRowX, y);
    }
    first = false;
    T(g, row.label, kRowX, y + 19, 11, false, 110, 110, 118, o);
    platform::Color ink = Ink(29, 29, 31, o);
    // Labels are compared in the user's language, so the colours hold only while the report labels
    // its rows with the same translated words.
    if (Text::EqualsNoCase(row.label, certificate))
      ink = Text::StartsWithNoCase(row.value, valid) ? Ink(22, 128, 52, o) : Ink(200, 40, 35, o);
    else if (Text::EqualsNoCase(row.label, risk))
      ink = Ink(200, 40, 35, o);
    g.SetFont(FontOf(13));
    g.SetColor(ink);
    const std::vector<std::string> lines = Text::Split(RowLines[i], '\n');
    // Uses the lines that RowH was measured from. In a row of two lines, 58 px high, the baselines
    // lie at 37 and 54.
    for (std::size_t l = 0; l < lines.size(); ++l) g.DrawText(lines[l], kRowX, y + 37 + kLine * l);
    sum += RowH[i];
  }
}

void SiteInfoWindow::DrawSpinner(platform::Graphics& g, double cx, double cy, double r) {
  const int head = SiteCardLayout::SpinnerHead(SpinPhase);
  g.SetPenWidth(2);
  for (int i = 0; i < 12; ++i) {
    // The -90 turns spoke 0 upwards; as y grows downwards, rising angles run clockwise, so spoke 3
    // points right.
    const double angle = (30.0 * i - 90) * kPi / 180;
    g.SetColor(Ink(90, 90, 98, SiteCardLayout::SpokeOpacity(head, i)));
    g.DrawLine(cx + 0.55 * r * std::cos(angle), cy + 0.55 * r * std::sin(angle), cx + r * std::cos(angle),
               cy + r * std::sin(angle));
  }
  g.SetPenWidth(1);
}
