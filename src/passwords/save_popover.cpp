#include "passwords/save_popover.h"

#include "core/loc.h"
#include "core/text.h"
#include "passwords/fill_popover.h"
#include "platform/graphics.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace SavePopover {

namespace {

using platform::Color;

constexpr double kButtonTop = 84;
constexpr double kButtonHeight = 36;
constexpr double kButtonRadius = 8;  // half the corner arc, as on every painted card
constexpr double kSide = 18;         // the left and right margins of texts and buttons
constexpr double kButtonGap = 10;
// The password's place: always the same mask, whatever its length.
constexpr const char* kMask = "   \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

bool IsDone(const std::string& mode) { return Text::EqualsNoCase(mode, "done"); }

void SetFont(platform::Graphics& g, double size, bool bold) {
  g.SetFont(platform::Font{"", size, bold, false});
}

}  // namespace

int CardWidth() { return 360; }

int CardHeight(const std::string& mode) { return IsDone(mode) ? 70 : 148; }

int HitAt(double x, double y, const std::string& mode) {
  if (IsDone(mode)) return kNothing;
  // The card's own width, not the drawn one: the window sizes the card by it.
  const double width = CardWidth();
  const double button = (width - 46) / 2;
  if (y >= kButtonTop && y < kButtonTop + kButtonHeight) {
    if (x >= kSide && x < kSide + button) return kNotNow;
    if (x >= kSide + button + kButtonGap && x < kSide + 2 * button + kButtonGap) return kSave;
  }
  if (y >= 122 && y < 146 && x >= kSide && x < width - kSide) return kNever;
  return kNothing;
}

void Draw(platform::Graphics& g, double x, double y, double w, double h, const std::string& mode,
          const std::string& host, const std::string& user, int hover) {
  g.Save();
  FillPopover::DrawBack(g, x, y, w, h);
  Icons::DrawPasswordsApp(g, x + 18, y + 16, 38);
  const double left = x + 70;
  const double text_width = w - 88;
  SetFont(g, 14.5, true);
  g.SetColor(Theme::Ink());
  if (IsDone(mode)) {
    g.DrawText(Fit(g, Loc::T("Mot de passe enregistré"), text_width), left, y + 33);
    SetFont(g, 12.5, false);
    g.SetColor(Theme::Mut());
    g.DrawText(Fit(g, host, text_width), left, y + 51);
    g.Restore();
    return;
  }
  const bool update = Text::EqualsNoCase(mode, "update");
  const std::string title =
      update ? Loc::T("Mettre à jour le mot de passe ?") : Loc::T("Enregistrer le mot de passe ?");
  const std::string action = update ? Loc::T("Mettre à jour") : Loc::T("Enregistrer");
  g.DrawText(Fit(g, title, text_width), left, y + 30);
  SetFont(g, 12.5, false);
  g.DrawText(Fit(g, host, text_width), left, y + 48);
  SetFont(g, 12, false);
  g.SetColor(Theme::Mut());
  const std::string who = user.empty() ? Loc::T("(sans identifiant)") : user;
  g.DrawText(Fit(g, who + kMask, text_width), left, y + 65);

  const double button = (w - 46) / 2;
  const double right = x + kSide + button + kButtonGap;
  g.SetColor(hover == kNotNow ? Theme::P(Color::Hex(0xDCDCE2), Color::Hex(0x3E3F46))
                              : Theme::P(Color::Hex(0xE9E9EE), Color::Hex(0x4A4B53)));
  g.FillRoundRect(x + kSide, y + kButtonTop, button, kButtonHeight, kButtonRadius);
  SetFont(g, 13.5, false);
  g.SetColor(Theme::Ink());
  Centered(g, Loc::T("Pas maintenant"), x + kSide, button, y + 107);
  g.SetColor(hover == kSave ? Theme::P(Color::Hex(0x2F6FE0), Color::Hex(0x3578E6)) : Theme::Blue());
  g.FillRoundRect(right, y + kButtonTop, button, kButtonHeight, kButtonRadius);
  SetFont(g, 13.5, true);
  g.SetColor(Color::Hex(0xFFFFFF));
  Centered(g, action, right, button, y + 107);

  SetFont(g, 12.5, false);
  g.SetColor(hover == kNever ? Theme::Ink() : Theme::Mut());
  Centered(g, Loc::T("Jamais pour ce site"), x + kSide, w - 2 * kSide, y + 139);
  g.Restore();
}

std::string Fit(const platform::Graphics& g, const std::string& text, double max_width) {
  return FillPopover::Fit(g, text, max_width);
}

void Centered(platform::Graphics& g, const std::string& text, double left, double width, double baseline) {
  g.DrawText(text, left + (width - g.TextWidth(text)) / 2, baseline);
}

}  // namespace SavePopover
