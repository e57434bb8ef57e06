#pragma once
// Modal dialogs. They run modally, as the design's message and file dialogs
// did; tests replace them with hooks so that nothing waits for a person.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/picture.h"

namespace platform {

class Window;

namespace dialogs {

// A message with one button ("OK"), over parent (else the front window).
void Alert(const std::string& message, Window* parent = nullptr);
// The same for a message the program shows without the user's own action
// (unasked.h): it waits for the typing to pause and drops what it is given in
// its first moment.
void Tell(const std::string& message, Window* parent = nullptr);
// A message told as Tell tells it, without holding the program's windows,
// whose text may change while it shows: what the person reads is the news of
// the moment, in one message. Each change starts its first moment again, so
// that a press meant for the text before never answers the new one.
class OpenMessage {
 public:
  virtual ~OpenMessage() = default;
  // Still on the screen, or waiting to show.
  virtual bool Showing() const = 0;
  // Puts text in place of its message, while it shows.
  virtual void SetText(const std::string& text) = 0;
};
// closed is called once the message has gone.
std::shared_ptr<OpenMessage> TellOpen(const std::string& message, Window* parent, std::function<void()> closed);

// What a file dialog says and where it opens: its title (the program's name when none), and
// the folder it starts in. A save dialog starts in the folder the last one of the run saved
// into, else in folder; an open dialog in folder (the toolkit's choice when none).
struct Chooser {
  std::string title;
  std::string folder;
};

// The open-file dialog, any kind of file; the chosen path, or nothing when cancelled.
std::optional<std::string> ChooseFileToOpen(Window* parent = nullptr, const Chooser& chooser = {});

// The open-file dialog for files to hand to a page, with this prompt, taking
// several files when multiple; shown over parent without waiting for it.
// done gets the chosen paths, or nothing when cancelled.
using FilesChosen = std::function<void(std::optional<std::vector<std::string>> paths)>;
void ChooseFilesToOpen(const std::string& prompt, bool multiple, Window* parent, FilesChosen done);

// A message with its explanation and buttons, the first the default, the
// last the cancel button. Shown modally over parent (else the front window);
// the index of the button pressed, or the last index when the dialog is
// closed otherwise.
struct Question {
  std::string message;
  std::string explanation;
  std::vector<std::string> buttons;
  // A question the program asks without the user's own action, or one that
  // grants a page something (unasked.h): it waits for the typing to pause, no
  // button is the default, the cancel button has the focus, and the keys and
  // clicks of its first moment on the screen are dropped, so that a press
  // meant for something else never answers it.
  bool unasked = false;
  // Called once the question shows, with a call that closes it as its cancel
  // button would (its page went); the call does nothing once Ask has returned.
  std::function<void(std::function<void()> close)> on_shown;
};
int Ask(const Question& question, Window* parent = nullptr);
// The same question without holding the program's windows: the user goes on
// typing and browsing while it waits. answered gets the index as Ask returns
// it, once the question has gone.
void AskLater(const Question& question, Window* parent, std::function<void(int answer)> answered);

// The save-file dialog, offering the suggested name; the chosen path, or nothing when cancelled.
std::optional<std::string> ChooseFileToSave(const std::string& suggested, Window* parent = nullptr,
                                            const Chooser& chooser = {});

// The folder-choice dialog; the chosen folder's path, or nothing when cancelled.
std::optional<std::string> ChooseFolder(Window* parent = nullptr);

namespace testing {
// While set, the dialogs call these instead of showing anything.
void SetAlertHook(std::function<void(const std::string& message)> hook);
void SetChooseFileHook(std::function<std::optional<std::string>()> hook);
void SetAskHook(std::function<int(const Question& question)> hook);
// Gets each question asked without holding the windows, in place of
// SetAskHook's: it stands for the question on the screen, calls its on_shown
// as a shown one would, and answers now or later through answered (the first
// answer counts).
void SetAskLaterHook(std::function<void(const Question& question, std::function<void(int answer)> answered)> hook);
// Gets each request for files to open; it answers now or later through done.
void SetChooseFilesHook(std::function<void(const std::string& prompt, bool multiple, FilesChosen done)> hook);
void SetChooseSaveHook(std::function<std::optional<std::string>(const std::string& suggested)> hook);
void SetChooseFolderHook(std::function<std::optional<std::string>()> hook);
// The title and starting folder of the last file dialog opened (or answered by a hook), as it showed them.
Chooser LastChooser();
// Forgets the folder the run's save dialogs last saved into.
void ForgetSaveFolder();

// A message or question shown for real, while it is on the screen.
class ShownDialog {
 public:
  virtual ~ShownDialog() = default;
  // Its face as the person sees it, drawn offscreen.
  virtual Picture Painted() = 0;
  // Answers it as a click on the button of that index would.
  virtual void Press(int button) = 0;
  // The keys and clicks an unasked message or question has dropped so far.
  virtual int Dropped() const = 0;
  // It has been answered or closed, and its modal wait is ending.
  virtual bool Answered() const = 0;
  // Where the button of that index is on the screen.
  virtual std::optional<Rect> ButtonOnScreen(int button) = 0;
  // Where it stands on the screen, and the window it was shown over (null for none).
  virtual std::optional<Rect> OnScreen() = 0;
  virtual Window* Parent() const = 0;
};
// While set, each message and question shown for real calls the hook once
// it is on the screen, from inside its modal wait.
void SetShownHook(std::function<void(ShownDialog& shown)> hook);
}  // namespace testing

}  // namespace dialogs
}  // namespace platform
