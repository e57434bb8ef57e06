// The guided tour's view of a main window: which control each step rings,
// where the content area lies on the screen, and the layer the ring is painted on.
#include <utility>

#include "cards/tour_guide.h"
#include "commands/page_bars.h"
#include "core/loc.h"
#include "core/settings_developer.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "platform/window_style.h"
#include "window/main_window.h"
#include "window/window_parts.h"

bool MainWindow::TourWindowGone() { return WindowClosed; }

// Gives the rectangle to ring for a step, taken from the controls' frames, with keys matched
// regardless of case. Without a rectangle it returns nothing, and for some keys first appends to
// text a hint on how to make the control appear.
std::optional<platform::Rect> MainWindow::TourTarget(const std::string& key, std::string& text) {
  auto around = [](const platform::View& v, int dx, int dy, int dw, int dh) {
    const platform::Rect r = v.Frame();
    return platform::Rect{r.x + dx, r.y + dy, r.width + dw, r.height + dh};
  };
  const std::pair<const char*, const platform::View*> plain[] = {
      {"home", &HomeButton}, {"lock", &SecurityIcon},       {"reload", &ReloadButton}, {"star", &FavStar},
      {"favhub", &FavHub},   {"downloads", &DownloadsIcon}, {"more", &MoreButton}};
  for (const auto& [word, view] : plain)
    if (Text::EqualsNoCase(key, word)) return around(*view, 0, 0, 0, 0);
  // Insets the strip: a frame at x = 0, 1000 wide, gives x = 70 and width 920, so the ring stops
  // 10 short of the right edge.
  if (Text::EqualsNoCase(key, "tabs")) return around(TabBar, 70, 4, -80, -8);
  if (Text::EqualsNoCase(key, "back")) {
    const platform::Rect back = BackButton.Frame();
    const platform::Rect forward = ForwardButton.Frame();
    // One ring spans both buttons: back at x = 10 and forward at x = 44, 30 wide, give a width of
    // 64.
    return platform::Rect{back.x, back.y, forward.x + forward.width - back.x, back.height};
  }
  if (Text::EqualsNoCase(key, "address")) return around(AddressField, -4, -3, 8, 6);
  if (Text::EqualsNoCase(key, "favbar")) {
    if (Settings::Look().ShowFavBar) return around(FavBar, 2, 1, -14, -3);
    text += Loc::T(" La barre est actuellement masquée : affichez-la depuis le menu Présentation.");
  } else if (Text::EqualsNoCase(key, "pdf")) {
    if (parts_->Bars().PdfShown()) return around(PdfBar, 4, 2, -8, -4);
    text += Loc::T(" Ouvrez un PDF pour voir cette barre d'outils.");
  } else if (Text::EqualsNoCase(key, "devmenu")) {
    // This key never yields a rectangle; only the hint depends on the setting.
    if (!Settings::Developer().ShowDevMenu) text += Loc::T(" Il est actuellement masqué : activez-le dans les Préférences.");
  }
  return std::nullopt;
}

platform::Rect MainWindow::TourOrigin() {
  // The content area's place on the screen, read from a view in it when it is on screen.
  const platform::Rect inner = TabBar.Frame();
  const platform::Rect screen = TabBar.ScreenFrame();
  // Subtracting the strip's place in the window from its place on the screen leaves the content
  // area's origin: 310 on screen and 10 inside give 300. When both positions are equal or the
  // strip is hidden, the window's frame stands in.
  if (TabBar.IsVisible() && (screen.x != inner.x || screen.y != inner.y))
    return {screen.x - inner.x, screen.y - inner.y, ContentSize().width, ContentSize().height};
  const platform::Rect frame = Frame();
  return {frame.x, frame.y, ContentSize().width, ContentSize().height};
}

void MainWindow::AttachTourCard(TourWindow* card) { platform::WindowStyle::AttachCard(card, this); }

void MainWindow::ShowTourLayer(bool shown) { TourLayer.SetVisible(shown); }

void MainWindow::RepaintTourLayer() { TourLayer.Invalidate(); }
