#pragma once
// The feedback form.

#include <string>

class FeedbackWindow {
 public:
  // Makes the feedback window in the mode FeedbackPage::StartMode and shows it.
  static FeedbackWindow* MakeAndShow();
  // Switches the open form to "bug" or "idea".
  void SwitchMode(const std::string& mode);
  void Show();
};

namespace FeedbackPage {
extern FeedbackWindow* Current;  // the open feedback window, or null
extern std::string StartMode;    // "bug" (default) or "idea"
extern std::string AttachURL;    // a page address offered with the report
}  // namespace FeedbackPage
