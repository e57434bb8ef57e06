#pragma once
// The password import wizard's window: a see-through card of 560 x 560 whose
// one canvas, the stage, the wizard paints at every frame. The manager page
// opens a new one for each import it asks for; several may be open at once,
// each with its own logins. The window owns itself and goes on a later turn
// of the loop after it closes.

#include "passwords/import_wizard.h"
#include "platform/canvas.h"
#include "platform/window.h"

class PasswordImportWindow : public platform::Window {
 public:
  // Makes the window, centred on the main screen, and shows it.
  static PasswordImportWindow* MakeAndShow();

  ImportWizard& Wizard() { return card_; }
  platform::Canvas Stage;

 private:
  // The wizard with this window for its repaints, tooltip, opacity, closing and dialogs.
  class Card : public ImportWizard {
   public:
    explicit Card(PasswordImportWindow& window) : window_(window) {}
    void RepaintStage() override { window_.Stage.Invalidate(); }
    void SetStageTooltip(const std::string& text) override { window_.Stage.SetTooltip(text); }
    void SetCardAlpha(double alpha) override;
    void CloseCard() override { window_.Close(); }
    platform::Window* DialogParent() override { return &window_; }

   private:
    PasswordImportWindow& window_;
  };

  PasswordImportWindow();
  void Event_Opening();
  bool Event_KeyDown(const platform::KeyEvent& key) override { return card_.Card_KeyDown(key); }
  void Event_Closed() override;

  Card card_{*this};
};
