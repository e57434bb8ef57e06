#pragma once
// The one dialog that asks for a line of text: a title, a bold prompt line, a
// field holding a proposed value, "Annuler" and "OK". The caller makes one,
// fills it through Setup, shows it modally and then reads Accepted and
// ResultText. The prompt itself never checks what the text means.

#include <optional>
#include <string>

#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"

class TextPromptWindow : public platform::Window {
 public:
  // Makes the controls and runs the opening (translation, colours).
  TextPromptWindow();

  // Title and prompt as given (the caller translates them); the field takes
  // the default text, the focus, and has all its text selected.
  void Setup(const std::string& title, const std::string& prompt, const std::string& default_text);
  // Shown modally without a parent; returns once the prompt has closed.
  void ShowModal();

  // OK or Return: the trimmed text, accepted only when not empty.
  void OKButton_Pressed();
  // Annuler or Escape: not accepted.
  void CancelButton_Pressed();

  // The whole round: the trimmed text when accepted, nothing otherwise.
  static std::optional<std::string> Ask(const std::string& title, const std::string& prompt,
                                        const std::string& default_text);

  bool Accepted = false;
  std::string ResultText;

  platform::Label PromptLabel;
  platform::TextField PromptField;
  platform::PushButton CancelButton;
  platform::PushButton OKButton;

 private:
  void Event_Opening();
};
