#pragma once
// A one-line text field (a GTK entry). Handlers run through platform::Guard
// and may destroy the field.

#include <functional>
#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/input.h"
#include "platform/view.h"

namespace platform {

enum class TextAlign { Leading, Center, Trailing };

class TextField : public View {
 public:
  TextField();
  ~TextField() override;

  std::string Text() const;
  // Replaces the text (OnTextChanged follows, as for typing) and puts the
  // cursor at its end.
  void SetText(const std::string& text);
  // The hint shown while the field is empty; never part of its text.
  std::string Placeholder() const;
  void SetPlaceholder(const std::string& hint);

  // Logical pixels; 0 goes back to the theme's size.
  void SetFontSize(double size);
  void SetAlignment(TextAlign align);
  void SetHasFrame(bool frame);  // a border and focus ring (the default) or none
  void SetColors(Color background, Color text);

  // Selection and cursor, in characters.
  void SelectAll();
  void Select(int start, int end);
  int CursorPosition() const;

  std::function<void()> OnTextChanged;
  // Every key pressed while the field has the focus, before the field sees
  // it: answer true to consume it (it is then not typed, and Return does not
  // activate).
  std::function<bool(const KeyEvent&)> OnKeyDown;
  std::function<void()> OnFocusIn;
  std::function<void()> OnFocusOut;
  // Return or Enter without modifiers, when OnKeyDown did not consume it.
  std::function<void()> OnActivate;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct TextFieldEvents;
};

}  // namespace platform
