#pragma once
// The modal dialog that asks for a password: a message, a caption over a
// masked field, an error line, a cancel and a default button. What the
// default button does is its owner's: OnOK runs with the typed text and either
// closes the dialog or leaves it up (after SetError, say). Cancel, Escape and
// the close box close it after OnCancel. While the owner checks a password
// off the main loop the dialog is busy: it says so and takes no new answer,
// and the rest of the program goes on (other windows paint, timers run).
// Tests answer for the user through a hook; the dialog then makes no widget
// at all.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class PasswordDialog;
namespace password_dialog::testing {
void TypeAndPressReturn(PasswordDialog& dialog, const std::string& text);
}  // namespace password_dialog::testing

class PasswordDialog {
 public:
  struct Texts {
    std::string title;
    std::string caption;      // over the field
    std::string placeholder;  // in the empty field
    std::string cancel;
    std::string ok;
  };
  explicit PasswordDialog(const Texts& texts);
  ~PasswordDialog();
  PasswordDialog(const PasswordDialog&) = delete;
  PasswordDialog& operator=(const PasswordDialog&) = delete;

  void SetMessage(const std::string& text);
  std::string Message() const { return message_; }
  void SetError(const std::string& text);
  std::string Error() const { return error_; }
  // Empties the masked field.
  void ClearField();
  void FocusField();
  // Ends the modal run once the handler that called it returns, or at once
  // when called from elsewhere (an answer that came back through the loop).
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  // Busy: the field and the default button are greyed and the error line
  // shows text instead of the error; not busy shows the error again.
  void SetBusy(bool busy, const std::string& text = "");
  bool Busy() const { return busy_; }

  // Shows the dialog modally, over no window, until it closes.
  void RunModal();

  std::function<void(const std::string& typed)> OnOK;
  std::function<void()> OnCancel;

 private:
  struct Widgets;
  std::unique_ptr<Widgets> widgets_;
  std::string message_;
  std::string error_;
  std::string busy_text_;
  bool closed_ = false;
  bool busy_ = false;
  void ShowErrorLine();
  void Respond(bool ok);
  friend void password_dialog::testing::TypeAndPressReturn(PasswordDialog&, const std::string&);
};

namespace password_dialog::testing {
// While set, each turn of the modal wait asks the hook what the user does:
// a text is typed into the field and the default button pressed; nothing
// presses cancel. While the dialog is busy the hook is not asked: the loop
// turns until the answer has come back.
void SetHook(std::function<std::optional<std::string>(PasswordDialog& dialog)> hook);
// Types into the shown dialog's field and presses Return there, as the keyboard does.
void TypeAndPressReturn(PasswordDialog& dialog, const std::string& text);
}  // namespace password_dialog::testing

}  // namespace platform
