#pragma once
// The private window's veil in time: a veil starts at progress 0, steps every
// 16 ms while it plays, and its progress is the time since its start over its
// length (1.7 s opening, "on"; 1.35 s closing, "off"), so a late step shows a
// later frame and the veil always lasts its length. At progress 1 the veil is
// taken away and, for the closing veil, the window is closed. A step on a
// window that has begun closing does nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/loop.h"

class VeilPlayer {
 public:
  static constexpr int kStepMs = 16;
  static constexpr std::int64_t kOnMicros = 1700000;
  static constexpr std::int64_t kOffMicros = 1350000;

  struct Hooks {
    std::function<bool()> closing;  // the window has begun closing
    std::function<void()> cover;    // the veil over the window's whole content, above everything, shown
    std::function<void()> repaint;  // asks for a repaint, later
    std::function<void()> uncover;  // hides the veil
    std::function<void()> close;    // the closing veil has ended: the window goes
  };

  explicit VeilPlayer(Hooks hooks) : hooks_(std::move(hooks)) {}
  VeilPlayer(const VeilPlayer&) = delete;
  VeilPlayer& operator=(const VeilPlayer&) = delete;

  // Starts a veil in the mode, from progress 0 also while another plays.
  void Start(const std::string& mode);
  // One step; run by the player itself, 16 ms after the start or the step before.
  void Step();
  bool StepPending() const { return timer_.Pending(); }
  // 1.35 s for "off", 1.7 s for any other mode.
  static std::int64_t LengthMicros(const std::string& mode);

  std::string PVMode;  // "on" opening, "off" closing
  std::int64_t PVStart = 0;
  double PVProgress = 0;
  bool PVRunning = false;

 private:
  Hooks hooks_;
  platform::OneShotTimer timer_;
};
