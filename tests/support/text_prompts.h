#pragma once
// Stands in for the person at the one-line text prompt: each prompt shown
// modally is handed to answer with its title, prompt and proposed text; an
// answer is typed into the field and OK pressed, no answer presses Annuler.

#include <functional>
#include <optional>
#include <string>

#include "cards/text_prompt_window.h"
#include "platform/modal.h"

namespace testsupport {

struct AskedText {
  std::string title;
  std::string prompt;
  std::string value;
};

inline void AnswerTextPrompts(std::function<std::optional<std::string>(const AskedText&)> answer) {
  if (!answer) {
    platform::modal::testing::SetHook(nullptr);
    return;
  }
  platform::modal::testing::SetHook([answer](platform::Window& w) {
    auto* prompt = dynamic_cast<TextPromptWindow*>(&w);
    if (!prompt) return;
    const std::optional<std::string> typed =
        answer({prompt->Title(), prompt->PromptLabel.Text(), prompt->PromptField.Text()});
    if (typed) {
      prompt->PromptField.SetText(*typed);
      prompt->OKButton_Pressed();
    } else {
      prompt->CancelButton_Pressed();
    }
  });
}

}  // namespace testsupport
