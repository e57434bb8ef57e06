#include "cards/text_prompt_window.h"

#include "core/loc_window.h"
#include "core/text.h"
#include "platform/modal.h"
#include "theme/theme_style.h"

namespace {
constexpr int kWidth = 520;
constexpr int kHeight = 160;
}  // namespace

TextPromptWindow::TextPromptWindow() : CancelButton("Annuler"), OKButton("OK") {
  SetTitle("Saisie");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  PromptLabel.SetBold(true);
  PromptLabel.SetTextColor(platform::Color::RGB(0, 0, 0));
  PromptLabel.PlaceIn(*this, {20, 16, 480, 20});
  PromptField.SetColors(platform::Color::RGB(255, 255, 255), platform::Color::RGB(0, 0, 0));
  PromptField.SetAnchors({true, true, true, false});
  PromptField.PlaceIn(*this, {20, 50, 480, 26});
  CancelButton.SetAnchors({false, false, true, true});
  CancelButton.PlaceIn(*this, {290, 116, 100, 28});
  OKButton.SetAnchors({false, false, true, true});
  OKButton.PlaceIn(*this, {400, 116, 100, 28});
  CancelButton.OnClicked = [this] { CancelButton_Pressed(); };
  OKButton.OnClicked = [this] { OKButton_Pressed(); };
  Event_Opening();
}

void TextPromptWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
}

void TextPromptWindow::Setup(const std::string& title, const std::string& prompt,
                             const std::string& default_text) {
  SetTitle(title);
  PromptLabel.SetText(prompt);
  PromptField.SetText(default_text);
  PromptField.GrabFocus();
  PromptField.SelectAll();
}

void TextPromptWindow::ShowModal() {
  platform::modal::Run(*this, {[this] { OKButton_Pressed(); }, [this] { CancelButton_Pressed(); }});
  if (!IsClosed()) Close();
}

void TextPromptWindow::OKButton_Pressed() {
  ResultText = Text::Trim(PromptField.Text());
  Accepted = !ResultText.empty();
  Close();
}

void TextPromptWindow::CancelButton_Pressed() {
  Accepted = false;
  Close();
}

std::optional<std::string> TextPromptWindow::Ask(const std::string& title, const std::string& prompt,
                                                 const std::string& default_text) {
  TextPromptWindow window;
  window.Setup(title, prompt, default_text);
  window.ShowModal();
  if (!window.Accepted) return std::nullopt;
  return window.ResultText;
}
