#pragma once
// The password manager window: the manager page in a web view filling it.
// At most one is open (PasswordPage::Current); its page file is deleted 6 s
// after each load and when the window closes.

#include <memory>

#include "platform/window.h"

class PasswordView;

class PasswordWindow : public platform::Window {
 public:
  // Makes the window (its opening runs and loads the page) and shows it.
  // It owns itself and goes on a later turn of the loop after it closes.
  static PasswordWindow* MakeAndShow();
  ~PasswordWindow() override;

  // Shows the window and brings it forward.
  void Show();
  // Sends the vault's entries to the page.
  void PushData();
  // The web view, null once closed.
  PasswordView* View() { return mView.get(); }

 private:
  PasswordWindow();
  void Event_Opening();
  void Event_Closed() override;
  void LoadPage();
  void DeletePage();

  std::unique_ptr<PasswordView> mView;
  bool mClosed = false;
  std::shared_ptr<PasswordWindow*> life_ = std::make_shared<PasswordWindow*>(this);
};
