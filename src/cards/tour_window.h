#pragma once
// The guided tour's floating card: step counter with a small progress bar, a
// close disc, the step's title and wrapped text, "‹  Précédent" (from the
// second step on) and a blue "Suivant" / "Terminer" pill. The main window that
// runs the tour (Owner) places it, hands it each step and drives its fades;
// the card turns clicks and keys into the owner's tour operations.

#include <memory>
#include <string>
#include <vector>

#include "cards/card_window.h"
#include "platform/graphics.h"

// What the card asks of the window that runs the tour.
class TourOwner {
 public:
  // The next step (ending the tour after the last), the previous one, the
  // end of the tour, and the card gone.
  virtual void TourNext() = 0;
  virtual void TourPrev() = 0;
  virtual void TourStop() = 0;
  virtual void TourClosed() = 0;

 protected:
  ~TourOwner() = default;
};

class TourWindow : public CardWindow {
 public:
  // Hit ids of the card.
  enum : int { kNone = 0, kClose = 1, kPrevious = 2, kNext = 3 };

  // Makes a card, styled and fully transparent; the caller sets Owner and shows it.
  static TourWindow* Make();

  // Shows step `step` (from 1) of `total`; the window's height follows the text's lines.
  void SetStep(int step, int total, const std::string& title, const std::string& text);
  // The texts' opacity (they also sink by (1 - value) x 9 px).
  void SetAnim(double value);
  // The hit id at a point of the card.
  int HitAt(int x, int y) const override;
  static int HitAt(int x, int y, int width, int height, int step);
  // Runs the owner's operation of a hit id; nothing without an owner.
  void Act(int id) override;
  // The progress bar's fill: step's share of 72 px, at least 6.
  static double ProgressWidth(int step, int total);
  // The card's height for a text of that many lines.
  static int HeightFor(int lines) { return 184 + 20 * lines; }
  TourOwner* Owner = nullptr;  // set once, never cleared
  std::vector<std::string> BodyLines;
  int StepIndex = 1;
  int StepTotal = 1;
  double TextAlpha = 0;
  std::string TitleText;

  // Where the card's content lies on the screen now (its size too); the
  // window's own position may differ by the margins of its shadow.
  platform::Rect ContentFrame() const;
  // Places the card's content at a point of the screen.
  void MoveContentTo(int x, int y);

  // Keys as the card receives them while it has the focus.
  bool Event_KeyDown(const platform::KeyEvent& key) override;

 private:
  TourWindow();
  void Event_Opening();
  void Closing() override;
  void PaintStage(platform::Graphics& g) override;

  // The content's offset in the window, once known.
  mutable bool margin_known_ = false;
  mutable int margin_x_ = 0;
  mutable int margin_y_ = 0;
};
