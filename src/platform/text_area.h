#pragma once
// A multi-line text area (a GTK text view in a scrolled frame), plain text
// only, scrolling vertically; long lines wrap.

#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/view.h"

namespace platform {

class TextArea : public View {
 public:
  TextArea();
  ~TextArea() override;

  std::string Text() const;
  void SetText(const std::string& text);
  // Adds text at the end and scrolls there.
  void Append(const std::string& text);

  void SetEditable(bool editable);
  // A fixed-width font at the theme's size.
  void SetMonospace(bool monospace);
  void SetColors(Color background, Color text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
