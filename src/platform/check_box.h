#pragma once
// A check box with a caption. OnToggled runs through platform::Guard and may
// destroy the check box.

#include <functional>
#include <memory>
#include <string>

#include "platform/view.h"

namespace platform {

class CheckBox : public View {
 public:
  explicit CheckBox(const std::string& caption = "");
  ~CheckBox() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool IsChecked() const;
  // OnToggled follows when the state changes, as for a click.
  void SetChecked(bool checked);

  std::function<void()> OnToggled;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct CheckBoxEvents;
};

}  // namespace platform
