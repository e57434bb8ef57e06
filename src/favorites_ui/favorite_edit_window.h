#pragma once
// The dialog in which the user changes one favorite: its name, its address
// and its folder. It never touches the favorites: it checks and completes
// what was typed and hands the result back through its result properties.

#include <optional>
#include <string>
#include <vector>

#include "platform/choice_box.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"

class FavoriteEditWindow : public platform::Window {
 public:
  FavoriteEditWindow();

  // Fills the fields, lists "Barre des favoris" then the folders, selecting
  // the one named folder (letter case ignored; the last of several), and
  // gives the name field the focus with its text selected.
  void Setup(const std::string& name, const std::string& url, const std::string& folder,
             const std::optional<std::vector<std::string>>& folders);
  // Shows the window modally (Return saves, Escape cancels) and returns once it is closed.
  void ShowModal();

  // Translation and colours.
  void Event_Opening();
  // A blank address keeps the window open with the focus in the address
  // field; otherwise the results are set and the window closes.
  void SaveButton_Pressed();
  void CancelButton_Pressed();

  bool Accepted = false;
  std::string ResultName;
  std::string ResultURL;
  std::string ResultFolder;  // empty: the top level

  platform::Label TitleLabel;
  platform::Label NameLabel;
  platform::TextField NameField;
  platform::Label URLLabel;
  platform::TextField URLField;
  platform::Label FolderLabel;
  platform::ChoiceBox FolderPopup;
  platform::PushButton CancelButton;
  platform::PushButton SaveButton;

 private:
  std::vector<std::string> rows_;  // the popup's rows as shown
};
