#pragma once
// The JavaScript console: a window bound to one tab, in which typed code runs
// in the tab's page; what the code logged and its value (or error) are listed.

#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/push_button.h"
#include "platform/text_area.h"
#include "platform/text_field.h"
#include "platform/window.h"

class BrowserTab;

class ConsoleWindow : public platform::Window {
 public:
  // Makes a console (its opening runs), not yet shown nor bound. It owns
  // itself and goes on a later turn of the loop after it closes.
  static ConsoleWindow* Make();
  void Show();
  // Binds the console to the tab once: title, header lines, focus.
  void Setup(BrowserTab* tab);

  // Adds a line to the output.
  void Append(const std::string& text);
  // Runs the field's code in the bound tab; nothing for blank code or no tab.
  void RunCode();
  // The page script that runs code and answers its logged lines and its value.
  static std::string Wrapper(const std::string& code);

  BrowserTab* Target = nullptr;  // used only while target_life_ holds

  platform::TextArea OutputArea;
  platform::TextField InputField;
  platform::PushButton RunButton;
  platform::PushButton ClearButton;

 private:
  ConsoleWindow();
  void Event_Opening();
  void Event_Closed() override;
  bool InputField_KeyDown(const platform::KeyEvent& e);
  void RunButton_Pressed();
  void ClearButton_Pressed();

  // Gone with the window, so that a late page answer finds no console.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::weak_ptr<const void> target_life_;
};
