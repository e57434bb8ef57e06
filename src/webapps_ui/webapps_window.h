#pragma once
// The list of installed web apps, with open, show in the file manager and
// uninstall. Not modal; a new window each time. It owns itself and goes on a
// later turn of the loop after it closes.

#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/push_button.h"
#include "platform/window.h"

class WebAppsWindow : public platform::Window {
 public:
  // Makes the window, centred over `over` when given (110 pixels below its
  // top), and shows it.
  static WebAppsWindow* MakeAndShow(platform::Window* over);

  void FillList();
  void UpdateButtons();

  platform::Label TitleLabel;
  platform::ListBox AppList;
  platform::Label NoteLabel;
  platform::PushButton OpenButton;
  platform::PushButton FinderButton;
  platform::PushButton RemoveButton;
  platform::PushButton DoneButton;

 private:
  WebAppsWindow();
  void Event_Opening();
  void Event_Closed() override;
  void LayoutButtons();
  void OpenButton_Pressed();
  void FinderButton_Pressed();
  void RemoveButton_Pressed();
};
