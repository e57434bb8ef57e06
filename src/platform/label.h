#pragma once
// A line of text that the user cannot edit (a GTK label), left-aligned in its
// frame and centred vertically.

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
  // Several lines, broken between words, in place of one line cut short.
  void SetWrap(bool wrap);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
