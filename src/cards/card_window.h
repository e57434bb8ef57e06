#pragma once
// A card window: a borderless, see-through window whose one control, the
// stage canvas, covers it and is painted by the card kit. The window gives
// the kit its repaints, tooltip, opacity and closing, and hands the stage's
// pointer events and the window's keys to it. The window owns itself and
// goes on a later turn of the loop after it closes.

#include <string>

#include "cards/card_kit.h"
#include "platform/canvas.h"
#include "platform/window.h"

class CardWindow : public platform::Window, public CardKit {
 public:
  platform::Canvas Stage;

 protected:
  CardWindow(Policy policy, const std::string& title, int width, int height);

  // The opening: the title translated, the card look, fully transparent.
  // A card with frames of its own then begins to appear.
  void OpenCard(bool frames);
  // The card's own clean-up when it closes (Closed is already set).
  virtual void Closing() {}
  // The stage's painter; the kit's stage by default.
  virtual void PaintStage(platform::Graphics& g) { Stage_Paint(g); }

  void RepaintStage() override { Stage.Invalidate(); }
  void SetStageTooltip(const std::string& text) override { Stage.SetTooltip(text); }
  void SetCardAlpha(double alpha) override;
  void CloseCard() override { Close(); }
  bool Event_KeyDown(const platform::KeyEvent& key) override { return Card_KeyDown(key); }

 private:
  void Event_Closed() final;
};
