#pragma once
// The hover fade that the toolbar's tools and the tab strip share: one clock,
// the toolbar's, raises the level of both.

class HoverFadeClock {  // what the tab strip asks of the toolbar's clock
 public:
  // Starts the ticks, unless they run already.
  virtual void StartHoverAnim() = 0;

 protected:
  ~HoverFadeClock() = default;
};

class HoverFadeStrip {  // what the clock asks of the tab strip
 public:
  // The level of the strip's part under the mouse, 1 when none is.
  virtual double FadeLevel() const = 0;
  virtual void SetFadeLevel(double level) = 0;

 protected:
  ~HoverFadeStrip() = default;
};
