#include "devtools/qr_window.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "platform/graphics.h"
#include "platform/window_style.h"

namespace QRPage {
QRWindow* Current = nullptr;
}

namespace {

using platform::Color;

constexpr Color kInk = Color::Hex(0x1d1d1f);
constexpr Color kMuted = Color::Hex(0x86868b);
constexpr Color kGreen = Color::Hex(0x1c8a3a);
constexpr double kFrame = 250, kFrameTop = 26, kFramePad = 16;
constexpr double kButtonsTop = 356, kButtonHeight = 32;

// Centred on one line, cut with an ellipsis when wider than the card allows.
void DrawCentred(platform::Graphics& g, const std::string& text, double baseline) {
  const double room = QRWindow::kWidth - 60;
  const double width = std::min(g.TextWidth(text), room);
  g.DrawText(text, (QRWindow::kWidth - width) / 2, baseline, room);
}

}  // namespace

QRWindow::QRWindow() {
  SetTitle("Code QR");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
}

QRWindow* QRWindow::Make() {
  auto* window = new QRWindow();
  window->Event_Opening();
  return window;
}

void QRWindow::Event_Opening() {
  Card.OnPaint = [this](platform::Graphics& g) { Card_Paint(g); };
  Card.PlaceIn(*this, {0, 0, kWidth, kHeight});
  const int left = (kWidth - 2 * 120 - 10) / 2;
  CopyButton.PlaceIn(*this, {left, static_cast<int>(kButtonsTop), 120, static_cast<int>(kButtonHeight)});
  CloseButton.PlaceIn(*this,
                      {left + 130, static_cast<int>(kButtonsTop), 120, static_cast<int>(kButtonHeight)});
  CopyButton.OnClicked = [this] { RunCommand("copy"); };
  CloseButton.OnClicked = [this] { RunCommand("close"); };
  Loc::Window(*this);
  platform::WindowStyle::StyleCard(this);
  QRPage::Current = this;
}

void QRWindow::Show() {
  Present();
  // Leaving the card closes it, once it has been up long enough to be seen.
  mShownTimer.Start(500, [this] { mShownLongEnough = true; });
}

std::string QRWindow::Heading() const { return Text::Trim(PageTitle).empty() ? PageURL : PageTitle; }

void QRWindow::RunCommand(const std::string& name) {
  if (IsClosed()) return;
  if (Text::EqualsNoCase(name, "copy")) {
    platform::clipboard::SetText(PageURL);
    mCopied = true;
    Card.Invalidate();
  } else if (Text::EqualsNoCase(name, "close")) {
    Close();
  }
}

void QRWindow::Event_Deactivated() {
  if (mShownLongEnough && !IsClosed()) Close();
}

// Escape anywhere on the card closes it, as "Fermer" does.
bool QRWindow::Event_KeyDown(const platform::KeyEvent& e) {
  if (e.key != "Escape") return false;
  RunCommand("close");
  return true;
}

void QRWindow::Event_Closed() {
  if (QRPage::Current == this) QRPage::Current = nullptr;
  mShownTimer.Cancel();
  platform::CallLater(0, [this] { delete this; });
}

void QRWindow::Card_Paint(platform::Graphics& g) {
  const double w = g.Width(), h = g.Height();
  g.SetColor(Color::Hex(0xf3f5fb));
  g.FillRoundRect(0, 0, w, h, 14);

  // The code, white on a rounded frame, each module a crisp square.
  const double frame_x = (w - kFrame) / 2;
  g.SetColor(Color::Hex(0xe4e4ea));
  g.FillRoundRect(frame_x - 1, kFrameTop - 1, kFrame + 2, kFrame + 2, 21);
  g.SetColor(Color::Hex(0xffffff));
  g.FillRoundRect(frame_x, kFrameTop, kFrame, kFrame, 20);
  if (mCodeFor != PageURL) {
    mCode = QRCode::Encode(PageURL);
    mCodeFor = PageURL;
  }
  if (mCode && mCode->size > 0) {
    // Whole pixels per module keep the modules even and the code sharp.
    const int inner = static_cast<int>(kFrame - 2 * kFramePad);
    const int module = std::max(1, inner / mCode->size);
    const double left = std::floor(frame_x + (kFrame - module * mCode->size) / 2);
    const double top = std::floor(kFrameTop + (kFrame - module * mCode->size) / 2);
    g.SetColor(Color::Hex(0x000000));
    for (int y = 0; y < mCode->size; ++y)
      for (int x = 0; x < mCode->size; ++x)
        if (mCode->Dark(x, y)) g.FillRect(left + x * module, top + y * module, module, module);
  }

  platform::Font font;
  font.size = 15;
  font.bold = true;
  g.SetFont(font);
  g.SetColor(kInk);
  DrawCentred(g, Heading(), kFrameTop + kFrame + 30);
  font.size = 12;
  font.bold = false;
  g.SetFont(font);
  g.SetColor(kMuted);
  DrawCentred(g, PageURL, kFrameTop + kFrame + 52);

  font.size = 11.5;
  g.SetFont(font);
  const double hint = kButtonsTop + kButtonHeight + 30;
  if (mCopied) {
    g.SetColor(kGreen);
    DrawCentred(g, Loc::T("Lien copié."), hint);
  } else {
    DrawCentred(g, Loc::T("Scannez ce code avec l’appareil photo d’un iPhone ou d’un iPad."), hint);
  }
}
