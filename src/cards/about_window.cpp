#include "cards/about_window.h"

#include <vector>

#include "core/app_icon.h"
#include "core/loc.h"
#include "core/loc_window.h"
#include "core/product.h"
#include "platform/loop.h"
#include "platform/screens.h"
#include "platform/window_style.h"
#include "theme/theme_style.h"

namespace {

constexpr int kWidth = 284;
constexpr int kHeight = 205;
constexpr int kIconPixels = 256;

void CentredLabel(platform::Label& label, platform::Window& window, const platform::Rect& frame, double size,
                  platform::Color color) {
  label.SetCentered(true);
  label.SetFontSize(size);
  label.SetTextColor(color);
  label.PlaceIn(window, frame);
}

}  // namespace

AboutWindow::AboutWindow() {
  SetTitle("À propos de Dorv Web");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  IconCanvas.PlaceIn(*this, {111, 33, 62, 62});
  IconCanvas.OnPaint = [this](platform::Graphics& g) { IconCanvas_Paint(g); };
  CentredLabel(NameLabel, *this, {10, 110, 264, 20}, 14, platform::Color::RGB(0, 0, 0));
  NameLabel.SetBold(true);
  CentredLabel(VersionLabel, *this, {10, 134, 264, 16}, 11, platform::Color::Hex(0x2B2B2B));
  CentredLabel(CopyLabel, *this, {10, 158, 264, 15}, 11, platform::Color::Hex(0x555555));
  CentredLabel(RightsLabel, *this, {10, 172, 264, 15}, 11, platform::Color::Hex(0x555555));
}

AboutWindow* AboutWindow::MakeAndShow() {
  auto* about = new AboutWindow();
  about->Event_Opening();
  // Centred on the main screen, as each new box is.
  const std::vector<platform::Screen> screens = platform::Screens();
  if (!screens.empty()) {
    const platform::Rect area = screens.front().work_area;
    about->Move(area.x + (area.width - kWidth) / 2, area.y + (area.height - kHeight) / 2);
  }
  about->Show();
  return about;
}

void AboutWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
  platform::WindowStyle::Apply(this, true);
  platform::WindowStyle::ShowCloseButton(this);
  NameLabel.SetText(Product::kName);
  VersionLabel.SetText(Loc::T("Version ") + Product::kVersion);
  CopyLabel.SetText(kCopyright);
  RightsLabel.SetText(Loc::T("Tous droits réservés."));
  IconPicture = AppIcon::Make(kIconPixels);
  IconCanvas.Invalidate();
}

void AboutWindow::IconCanvas_Paint(platform::Graphics& g) {
  if (IconPicture.IsEmpty())
    AppIcon::PaintFallback(g, g.Width(), g.Height());
  else
    g.DrawPicture(IconPicture, 0, 0, g.Width(), g.Height());
}

bool AboutWindow::Event_KeyDown(const platform::KeyEvent& key) {
  if (key.key != "Escape" && key.key != "Return" && key.key != "KP_Enter") return false;
  Close();
  return true;
}

void AboutWindow::Event_Closed() {
  platform::CallLater(0, [this] { delete this; });
}
