#pragma once
// The feedback form's window: the feedback page in a web view that fills it.
// The page's commands "close", "copy" and "send" become the window's actions;
// it answers through the page's hooks. One form at a time
// (FeedbackPage::Current); it stays open when it loses the focus.

#include <map>
#include <optional>
#include <string>

#include "cards/feedback_page.h"
#include "pages/page_view.h"
#include "pages/page_window.h"
#include "platform/geometry.h"

class FeedbackWindow;

class FeedbackView : public PageView {
 public:
  FeedbackView() : PageView(FeedbackPage::kFileName) {}
  FeedbackWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
};

class FeedbackWindow : public PageWindow {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 680;
  // The mailbox reports are addressed to; never shown in the form.
  static constexpr const char* kFeedbackAddress = "feedback@dorvweb.example";

  // The one opening protocol: an open form switches to the mode and comes
  // to the front; otherwise a new form opens in that mode, offering the page
  // address (may be empty), placed over the opener's frame when given, else
  // centred on the screen. A private window's opener has its page written where
  // private windows keep theirs.
  static void ShowFor(const std::string& mode, const std::string& attach_url,
                      std::optional<platform::Rect> over, bool private_windows = false);
  // The frame of a new form over a window of that frame.
  static platform::Rect PlaceOver(const platform::Rect& window);

  // Switches the open page to "bug" or "idea".
  void SwitchMode(const std::string& mode);
  // The command's value trimmed and cut to its first limit characters.
  static std::string Field(const PageCommand::Command& command, const std::string& key, std::size_t limit);
  // The "mailto:" address that carries a report.
  static std::string MailAddress(const std::string& subject, const std::string& report);

 private:
  explicit FeedbackWindow(bool private_windows);
  static FeedbackWindow* Make(bool private_windows);
  std::string WritePage(bool glass) override;
  void DeletePage() override { FeedbackPage::DeletePage(private_windows_); }
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override { FeedbackPage::Current = this; }
  void Closing() override;

  const bool private_windows_;
};
