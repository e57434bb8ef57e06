#pragma once
// The preferences window: one for the whole application. It registers itself
// as PrefsPage::Current while it is open; its closing saves the settings,
// tells every main window what changed and lets each apply the rest
// (MainWindow::ApplyPrefs).

#include <string>

#include "platform/window.h"

class PrefsWindow : public platform::Window {
 public:
  // Makes the window (its opening runs); it is shown by Show. It owns itself
  // and goes on a later turn of the loop after it closes.
  static PrefsWindow* Make();
  // Makes a preferences window and shows it.
  static PrefsWindow* MakeAndShow();
  // Shows the window and brings it forward.
  void Show();

  // The address of the page the asking window showed, for the page's
  // "usecurrent"; empty when it showed no web page.
  std::string CurrentPageURL;

 private:
  PrefsWindow();
  void Event_Opening();
  void Event_Closed() override;
};

namespace PrefsPage {
// The open preferences window, or null.
extern PrefsWindow* Current;
}  // namespace PrefsPage
