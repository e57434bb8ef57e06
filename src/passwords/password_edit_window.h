#pragma once
// The window in which the user adds one saved login or changes one: the
// entry form page in a web view filling a fixed window, shown modally over
// the window that opened it. It fills the page with the entry, takes the
// page's save or cancel, and stores the entry through the vault, opening it
// first when it is locked. It shows no dialog of its own: a failure goes to
// the form's error line and the form stays open with what was typed.

#include <memory>
#include <string>

#include "platform/window.h"

class PasswordFormView;

class PasswordEditWindow : public platform::Window {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 640;
  // A page command runs this much later, outside the web view's navigation decision.
  static constexpr int kCommandDelayMs = 1;

  // Builds the view and starts loading the page.
  PasswordEditWindow();
  ~PasswordEditWindow() override;

  // The form for the vault entry at index, or a blank one for -1 (or an
  // index past the last entry). Fills the page now when it is ready, else
  // once it is; a save changes that very entry or fails.
  void Setup(int index);
  // A new entry for the site of url: its host as the title and the address as the site.
  void SetupNew(const std::string& url);
  // Each finished load of the page: fills it.
  void PageReady();
  // A page command; only the latest one not yet run is obeyed.
  void Command(const std::string& url);
  // Shows the window modally as a child of parent (centred on the screen
  // without one) and returns once it is closed.
  void ShowModal(platform::Window* parent);

  // The manager's opener: the form on the entry at index (-1 a new one),
  // modal over the window; true when it saved.
  static bool EditOver(int index, platform::Window& over);

  // True once the entry was saved; false after a cancel.
  bool Accepted = false;
  PasswordFormView* View() { return mView.get(); }
  // A page command taken and not yet run.
  bool CommandWaiting() const { return !mPending.empty(); }
  const std::string& FileName() const { return mFile; }

 private:
  void Event_Opening();
  void Event_Closed() override;
  void Fill();
  void RunCommand();
  void DoSave(const std::string& json);
  void Fail(const std::string& text);

  int mIndex = -1;
  std::string mID;  // the entry filled into the form; empty for none
  std::string mPending;
  std::string mPrefillURL;
  bool mReady = false;
  std::unique_ptr<PasswordFormView> mView;
  bool mGone = false;
  std::string mFile;  // this form's page file
};
