#pragma once
// What a main window asks of the application object. The application object
// names itself here while it lives; without one (a test's window alone) the
// window does without.

#include <memory>
#include <string>

namespace platform {
class MenuBar;
}

class AppHooks {
 public:
  virtual ~AppHooks() = default;

  // A file chosen in the window's open-file dialog (report: true) or handed on.
  virtual void OpenLocalFile(const std::string& path, bool report) = 0;
  // An address from outside: a new tab of the first browser window, else the next main window's.
  virtual void OpenExternalURL(const std::string& url) = 0;
  // Opens a browser window, which takes the address waiting for the next main window.
  virtual void OpenBrowserWindow(bool is_private) = 0;
  // The menu bar for the times without a main window.
  virtual std::shared_ptr<platform::MenuBar> IdleMenuBar() = 0;

  // The application object of this run, or null.
  static AppHooks* Current();
  static void SetCurrent(AppHooks* app);
};
