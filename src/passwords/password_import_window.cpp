#include "passwords/password_import_window.h"

#include <vector>

#include "core/loc_window.h"
#include "platform/loop.h"
#include "platform/screens.h"
#include "platform/window_style.h"

PasswordImportWindow::PasswordImportWindow() {
  constexpr int w = ImportWizard::kWidth, h = ImportWizard::kHeight;
  SetTitle("Importer des mots de passe");
  Resize(w, h);
  SetMinimumSize(w, h);
  SetMaximumSize(w, h);
  Stage.PlaceIn(*this, {0, 0, w, h});
  Stage.SetAnchors({true, true, true, true});
  Stage.OnPaint = [this](platform::Graphics& g) { card_.Stage_Paint(g); };
  Stage.OnMouseMove = [this](const platform::MouseEvent& e) { card_.Stage_MouseMove(e.x, e.y); };
  Stage.OnMouseExit = [this] { card_.Stage_MouseExit(); };
  // A press beside the buttons is not taken: it goes on to the window, which then moves.
  Stage.OnMouseDown = [this](const platform::MouseEvent& e) { return card_.Stage_MouseDown(e.x, e.y); };
  Stage.OnMouseUp = [this](const platform::MouseEvent& e) { card_.Stage_MouseUp(e.x, e.y); };
}

PasswordImportWindow* PasswordImportWindow::MakeAndShow() {
  auto* window = new PasswordImportWindow();
  window->Event_Opening();
  if (const std::vector<platform::Screen> screens = platform::Screens(); !screens.empty()) {
    const platform::Rect area = screens.front().work_area;
    window->Move(area.x + (area.width - ImportWizard::kWidth) / 2,
                 area.y + (area.height - ImportWizard::kHeight) / 2);
  }
  window->Show();
  return window;
}

void PasswordImportWindow::Event_Opening() {
  Loc::Window(*this);
  platform::WindowStyle::StyleCard(this);
  platform::WindowStyle::SetAlpha(this, 0);
  card_.Opening();
}

void PasswordImportWindow::Card::SetCardAlpha(double alpha) { platform::WindowStyle::SetAlpha(&window_, alpha); }

void PasswordImportWindow::Event_Closed() {
  card_.Closing();
  platform::CallLater(0, [this] { delete this; });
}
