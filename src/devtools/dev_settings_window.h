#pragma once
// The developer settings dialog: whether the developer menu is shown and
// whether pages may be inspected. Nothing changes until it is saved; saving
// stores both settings, writes the settings file and has every main window
// apply them.

#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/window.h"

class DevSettingsWindow : public platform::Window {
 public:
  // Makes a new dialog, shows it modally and returns once it is closed.
  static void ShowModal();

  DevSettingsWindow();
  // Translation, colours, and the check boxes from the stored settings.
  void Event_Opening();
  void OKButton_Pressed();
  void CancelButton_Pressed();

  platform::Label TitleLabel;
  platform::CheckBox ShowMenuCheck;
  platform::CheckBox InspectCheck;
  platform::Label Hint1;
  platform::Label Hint2;
  platform::PushButton CancelButton;
  platform::PushButton OKButton;
};
