#include "cards/feedback_window.h"

#include <algorithm>

#include "core/script_literal.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "platform/crypto.h"
#include "platform/launcher.h"
#include "platform/window_style.h"

void FeedbackView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

FeedbackWindow::FeedbackWindow(bool private_windows)
    : PageWindow({"Retour", kWidth, kHeight, 0}), private_windows_(private_windows) {}

FeedbackWindow* FeedbackWindow::Make(bool private_windows) {
  auto* window = new FeedbackWindow(private_windows);
  auto view = std::make_unique<FeedbackView>();
  view->Owner = window;
  window->Open(std::move(view));
  platform::WindowStyle::ShowCloseButton(window);
  return window;
}

platform::Rect FeedbackWindow::PlaceOver(const platform::Rect& window) {
  return {window.x + std::max(20, (window.width - kWidth) / 2), window.y + 50, kWidth, kHeight};
}

void FeedbackWindow::ShowFor(const std::string& mode, const std::string& attach_url,
                             std::optional<platform::Rect> over, bool private_windows) {
  if (FeedbackWindow* open = FeedbackPage::Current) {
    open->SwitchMode(mode);
    open->Present();
    return;
  }
  FeedbackPage::StartMode = mode;
  FeedbackPage::AttachURL = attach_url;
  FeedbackWindow* window = Make(private_windows);
  if (over) {
    const platform::Rect place = PlaceOver(*over);
    window->Move(place.x, place.y);
  }
  window->Show();
  // The page takes the keys from the start; it puts the cursor in its first field itself.
  if (window->View()) window->View()->GrabFocus();
}

void FeedbackWindow::SwitchMode(const std::string& mode) { CallHook("dorvMode", Js::BreaksEscapedInPage(mode)); }

std::string FeedbackWindow::WritePage(bool glass) { return FeedbackPage::WritePage(glass, private_windows_); }

void FeedbackWindow::Closing() {
  if (FeedbackPage::Current == this) FeedbackPage::Current = nullptr;
}

std::string FeedbackWindow::Field(const PageCommand::Command& command, const std::string& key, std::size_t limit) {
  return Text::LeftChars(Text::Trim(command.Text(key)), limit);
}

std::string FeedbackWindow::MailAddress(const std::string& subject, const std::string& report) {
  return std::string("mailto:") + kFeedbackAddress + "?subject=" + platform::crypto::UrlEncode(subject) +
         "&body=" + platform::crypto::UrlEncode(report);
}

void FeedbackWindow::RunCommand(const PageCommand::Command& command) {
  if (command.Is("close")) {
    Close();
    return;
  }
  const bool copy = command.Is("copy");
  if (!copy && !command.Is("send")) return;
  const std::string kind = Text::EqualsNoCase(Field(command, "k", 10), "bug") ? "bug" : "idea";
  const std::string summary = Field(command, "t", 90);
  const std::string description = Field(command, "d", 3000);
  const std::string extra = Field(command, "x", 2000);
  const bool with_info = Field(command, "i", 2) == "1";
  const bool with_url = Field(command, "u", 2) == "1";
  if (summary.empty() || description.empty()) return;
  const std::string subject = FeedbackPage::SubjectFor(kind);
  const std::string report = FeedbackPage::BuildReport(kind, summary, description, extra, with_info, with_url);
  if (copy) {
    platform::clipboard::SetText(subject + "\n\n" + report);
    CallHook("dorvCopied", "");
  } else {
    // The desktop's mail program opens the message; nothing goes over the network from here.
    platform::OpenWithDefaultHandler(MailAddress(subject, report));
    CallHook("dorvSent", "");
  }
}
