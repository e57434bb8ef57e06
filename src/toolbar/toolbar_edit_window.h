#pragma once
// The toolbar editor: one switch per configurable item and "Rétablir par
// défaut". Each change is stored at once (ToolbarConfig::Store), so every main
// window lays its toolbar out again while the editor is open; "Terminé",
// Return and Escape only close it. One editor for the whole application, kept
// in ToolbarConfig::EditorWin while it is open.

#include <memory>
#include <string>
#include <vector>

#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/window.h"

class ToolbarEditWindow : public platform::Window {
 public:
  // Brings the open editor forward, else makes one and shows it.
  static ToolbarEditWindow* ShowOne();

  // The list with kind switched on or off. Switched off, it leaves the list
  // ("addr" never leaves). Switched on, it goes right after the last item that
  // comes before it in palette order, else first; a kind already there stays.
  static std::vector<std::string> Switched(const std::vector<std::string>& items, const std::string& kind,
                                           bool on);

  // Makes items the working list and stores it when it differs.
  void Apply(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return items_; }
  // The switch of a configurable kind, null for any other word.
  platform::CheckBox* SwitchOf(const std::string& kind);

  void ResetClicked();
  void DoneClicked();

 private:
  ToolbarEditWindow();
  void Event_Opening();
  void Event_Closed() override;
  bool Event_KeyDown(const platform::KeyEvent& key) override;
  void Switch_Toggled(const std::string& kind);
  // The switches shown as the working list has them.
  void ShowItems();

  platform::Label heading_;
  platform::Label footer_;
  platform::PushButton ResetButton;
  platform::PushButton DoneButton;
  std::vector<std::string> kinds_;
  std::vector<std::unique_ptr<platform::CheckBox>> switches_;
  std::vector<std::string> items_;
  bool showing_ = false;  // the switches are being set by the program
  bool gone_ = false;
};
