#pragma once
// Text that the user cannot edit (a GTK label), left-aligned in its frame:
// one line centred vertically, or wrapped lines from the top (SetWrap).

#include <memory>
#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/view.h"

namespace platform {

class Label : public View {
 public:
  explicit Label(const std::string& text = "");
  ~Label() override;

  std::string Text() const;
  void SetText(const std::string& text);
  // Logical pixels; 0 goes back to the theme's size.
  void SetFontSize(double size);
  void SetBold(bool bold);
  // The theme's colour until one is set.
  void SetTextColor(Color color);
  // On: the text runs on as many lines as its frame's width asks, from the
  // top; off (at first): one line, cut with an ellipsis, centred vertically.
  void SetWrap(bool on);
  // The text centred in its frame's width instead of from its left edge.
  void SetCentered(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
