#pragma once
// The export window: what there is to export, counted when it opens, and the
// favorites written as a bookmark file where the user chooses. Not modal;
// each command opens one more window, which owns itself and goes on a later
// turn of the loop after it closes.

#include <string>

#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/window.h"

class ExportWindow : public platform::Window {
 public:
  static ExportWindow* MakeAndShow();

  // Asks where to write and writes the favorites there; false when cancelled or failed.
  bool ExportFavorites();

  int Favorites = 0;
  int Folders = 0;
  int History = 0;

  platform::Label HeadingLabel;
  platform::Label CountsLabel;
  platform::Label ResultLabel;
  platform::PushButton ExportButton;
  platform::PushButton DoneButton;

 private:
  ExportWindow();
  void Event_Opening();
  void Event_Closed() override;
};
