#pragma once
// A push button with a caption. OnClicked runs through platform::Guard and
// may destroy the button.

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

  // A click, or Space while it has the focus.
  std::function<void()> OnClicked;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct PushButtonEvents;
};

}  // namespace platform
