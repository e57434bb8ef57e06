#pragma once
// The browser's application object. For now it opens one window per address
// it is given; start-up order, menus and the rest grow here.

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"

class PageWindow;

class App : public platform::Application {
 public:
  App();
  ~App() override;

  // Opens a window showing address (about:blank when empty).
  void OpenWindow(const std::string& address);
  // Turns what was given on the command line into an address: addresses as
  // they are, existing files as file URIs, anything else as an http address.
  static std::string AddressFromArgument(const std::string& argument, const std::string& working_folder);

 private:
  void Event_Reopen() override;
  void Event_Open(const std::vector<std::string>& items, const std::string& working_folder) override;
  void WindowClosed(PageWindow* window);

  std::vector<std::unique_ptr<PageWindow>> windows_;
  friend class PageWindow;
};
