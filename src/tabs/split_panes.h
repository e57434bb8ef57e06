#pragma once
// The split view as the tab list and the strip see it: whether one is shown
// and which two tabs it shows.

class TabState;

class SplitPanes {
 public:
  virtual bool Active() const = 0;
  // The tab is one of the two panes (shown or not).
  virtual bool IsPane(const TabState& tab) const = 0;
  // Ends the split at once: every tab but the current one hidden.
  virtual void Reset() = 0;

 protected:
  ~SplitPanes() = default;
};
