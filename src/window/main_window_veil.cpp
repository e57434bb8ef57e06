// The private window's veil: when it starts, how it steps and what its end
// does; the drawing itself is the privacy module's.
#include "platform/graphics.h"
#include "platform/window_style.h"
#include "privacy/private_art.h"
#include "window/main_window.h"

namespace WindowStyle = platform::WindowStyle;

void MainWindow::PrivateVeilOn() {
  // Closed within its first moments, the window plays its closing veil: the
  // opening one must not replace it.
  if (WindowClosed || PrivateFailed || PrivateClosing) return;
  veil_.Start("on");
}

VeilPlayer::Hooks MainWindow::VeilHooks() {
  return {
      .closing = [this] { return WindowClosed; },
      .cover =
          [this] {
            const platform::Size size = ContentSize();
            PrivateVeil.SetFrame({0, 0, size.width, size.height});
            PrivateVeil.SetVisible(true);
            // Above everything in the window, the tabs' web views included.
            WindowStyle::BringToFront(WindowStyle::NativeView(&PrivateVeil));
          },
      .repaint = [this] { PrivateVeil.Invalidate(); },
      .uncover = [this] { PrivateVeil.SetVisible(false); },
      // The close is asked again; the closing veil has started, so it goes through.
      .close = [this] { RequestClose(); },
  };
}

void MainWindow::PrivateVeil_Paint(platform::Graphics& g) {
  if (!veil_.PVRunning) return;
  PrivateArt::Draw(g, g.Width(), g.Height(), veil_.PVProgress, veil_.PVMode);
}

bool MainWindow::PrivateVeil_MouseDown(const platform::MouseEvent&) {
  // While the veil is shown no press reaches the controls beneath, even in its clear last stretch.
  return true;
}
