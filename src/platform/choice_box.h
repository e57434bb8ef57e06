#pragma once
// A pop-up list of text choices, one shown at a time (a GTK combo box).
// OnChanged runs through platform::Guard, also for a selection the program
// makes, and may destroy the box.

#include <functional>
#include <memory>
#include <string>

#include "platform/view.h"

namespace platform {

class ChoiceBox : public View {
 public:
  ChoiceBox();
  ~ChoiceBox() override;

  void RemoveAll();
  void Add(const std::string& text);
  int Count() const;
  // -1 when nothing is selected.
  int Selected() const;
  // -1 selects nothing; an index out of range does the same.
  void Select(int index);

  std::function<void()> OnChanged;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct ChoiceBoxEvents;
};

}  // namespace platform
