#include "cards/feedback_window.h"

namespace FeedbackPage {
FeedbackWindow* Current = nullptr;
std::string StartMode = "bug";
std::string AttachURL;
}  // namespace FeedbackPage

// The form itself comes with the card windows.
FeedbackWindow* FeedbackWindow::MakeAndShow() { return nullptr; }

void FeedbackWindow::SwitchMode(const std::string&) {}

void FeedbackWindow::Show() {}
