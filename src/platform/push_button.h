#pragma once
// A push button with a caption. OnClicked runs through platform::Guard and
// may destroy the button. No button is a window's default or cancel button:
// Return or Escape typed in a field never presses one.

#include <functional>
#include <memory>
#include <string>

#include "platform/view.h"

namespace platform {

class PushButton : public View {
 public:
  explicit PushButton(const std::string& caption = "");
  ~PushButton() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // The width its caption needs, whole, in the theme's font and padding.
  int NaturalWidth() const;

  // A click, or Space while it has the focus.
  std::function<void()> OnClicked;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct PushButtonEvents;
};

}  // namespace platform
