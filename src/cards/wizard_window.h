#pragma once
// The window of a card wizard: a see-through card of the wizard's size whose
// one canvas, the stage, the wizard paints at every frame. The wizard gets
// the window for its repaints, tooltip, opacity, closing and dialogs. The
// window owns itself and goes on a later turn of the loop after it closes.

#include <string>
#include <utility>

#include "cards/card_frame.h"
#include "platform/canvas.h"
#include "platform/loop.h"
#include "platform/window.h"

template <class Wizard>
class WizardWindow : public platform::Window {
 public:
  Wizard& Card() { return card_; }
  platform::Canvas Stage;

 protected:
  // args go to the wizard's constructor.
  template <class... Args>
  explicit WizardWindow(const std::string& title, Args&&... args) : card_(*this, std::forward<Args>(args)...) {
    CardFrame::Build(*this, Stage, card_, title, Wizard::kWidth, Wizard::kHeight);
  }
  // Opens the card and shows the window centred on the main screen.
  void OpenAndShow() {
    CardFrame::Open(*this);
    card_.Opening();
    CardFrame::ShowCentred(*this, Wizard::kWidth, Wizard::kHeight);
  }

 private:
  class WindowCard : public Wizard {
   public:
    template <class... Args>
    explicit WindowCard(WizardWindow& window, Args&&... args)
        : Wizard(std::forward<Args>(args)...), window_(window) {}
    void RepaintStage() override { window_.Stage.Invalidate(); }
    void SetStageTooltip(const std::string& text) override { window_.Stage.SetTooltip(text); }
    void SetCardAlpha(double alpha) override { CardFrame::SetAlpha(window_, alpha); }
    void CloseCard() override { window_.Close(); }
    platform::Window* DialogParent() override { return &window_; }

   private:
    WizardWindow& window_;
  };

  bool Event_KeyDown(const platform::KeyEvent& key) override { return card_.Card_KeyDown(key); }
  void Event_Closed() override {
    card_.Closing();
    platform::CallLater(0, [this] { delete this; });
  }

  WindowCard card_;
};
