#pragma once
// The guided tour on a main window: a pulsing ring around the control a step
// explains, on a layer over the window, and the tour card floating below it.
// Ring and card move together in 16 ms frames over 0.42 s after every step
// shown. The window says where its controls are through TourGuideHost.

#include <optional>
#include <string>
#include <vector>

#include "cards/tour_window.h"
#include "platform/geometry.h"
#include "platform/loop.h"

namespace platform {
class Graphics;
}

class TourGuideHost {  // what the tour needs of its window
 public:
  // The closing guard: once set, the tour does nothing more.
  virtual bool TourWindowGone() = 0;
  // Where the control that a step's key names lies in the window (its frame,
  // already fitted to the ring), or nothing; may add a hint to the step's text.
  virtual std::optional<platform::Rect> TourTarget(const std::string& key, std::string& text) = 0;
  // The content area on the screen: its left, top, width and height.
  virtual platform::Rect TourOrigin() = 0;
  // Ties the card to the window, as a card floating over it.
  virtual void AttachTourCard(TourWindow* card) = 0;
  virtual void ShowTourLayer(bool shown) = 0;
  virtual void RepaintTourLayer() = 0;

 protected:
  ~TourGuideHost() = default;
};

class TourGuide : public TourOwner {
 public:
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };

  explicit TourGuide(TourGuideHost& host) : host_(host) {}
  TourGuide(const TourGuide&) = delete;
  TourGuide& operator=(const TourGuide&) = delete;

  // Starts at the first step, or brings the open card forward.
  void Start();
  // Shows step n (clamped) on the card, with the ring around the control it names.
  void Show(int n);
  // The current step again, after the window's controls moved.
  void Reshow();
  // The card's operations: the next step (ending the tour after the last),
  // the previous one, the end of the tour, and the card gone.
  void TourNext() override;
  void TourPrev() override;
  void TourStop() override;
  void TourClosed() override;

  // Paints the ring on the tour layer.
  void PaintRing(platform::Graphics& g) const;

  TourWindow* Card() const { return card_; }
  int Index() const { return index_; }
  bool HasTarget() const { return has_target_; }
  // Where the ring goes, where it stands now, and its opacity now and at the end of the move.
  const Box& Target() const { return target_; }
  const Box& Ring() const { return ring_; }
  double RingAlpha() const { return ring_a_; }
  double RingAlphaTo() const { return ring_a_to_; }
  // Where the card's move ends, and whether it is still fading in.
  double CardToX() const { return card_tx_; }
  double CardToY() const { return card_ty_; }
  bool FadingIn() const { return first_; }

 private:
  // The ring's target: the control's bounds with 5 px room left and right, 3 px above and below.
  void SetTarget(const platform::Rect& r);
  void Tick();

  TourGuideHost& host_;
  TourWindow* card_ = nullptr;
  std::vector<std::string> steps_;
  int index_ = 0;
  bool has_target_ = false;
  Box ring_, target_, from_;
  double card_fx_ = 0, card_fy_ = 0;
  double card_tx_ = 0, card_ty_ = 0;
  double ring_a_ = 0, ring_a_from_ = 0, ring_a_to_ = 0;
  std::int64_t anim_start_ = 0;
  std::int64_t pulse_start_ = 0;
  bool first_ = false;
  bool ticking_ = false;
  platform::OneShotTimer timer_;
};
