#pragma once
// The application object: one instance per application id over the session
// bus. A second launch hands its arguments to the first instance and exits.
// Our application object derives from it and reacts through the Event_ methods.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace platform {

struct NativeAccess;
struct ApplicationEvents;

class Application {
 public:
  // id: "rir.ivevodu.vov" for the browser, "zer.arrvweb.webapp.<id>" for a web app.
  explicit Application(const std::string& id);
  // The program's name and window class (WM_CLASS, both parts), by which the
  // desktop matches windows to a launcher's StartupWMClass; before Run.
  static void SetProgramName(const std::string& name);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Before Run: once Run has registered this as the first instance, before the
  // toolkit starts, the graphics driver's preload starts (platform/driver_preload.h).
  // A launch that hands its arguments over starts none.
  void PreloadDriverOnceRegistered();
  // Runs the event loop until the application quits; returns the exit code.
  // In a second instance this hands argv over to the first and returns at once;
  // should the first end without taking them, this launch starts on its own
  // (or hands them to the instance that took its place).
  // Without a session bus the application runs on its own (not unique).
  int Run(int argc, char** argv);
  // Asks every open window to close as the application quits (see
  // Window::Event_CloseRequest), oldest first, and closes it; when one
  // refuses, the application goes on running. Otherwise Run ends on the next
  // turn of the event loop.
  void Quit();
  // True while Quit closes the windows.
  bool IsQuitting() const;

  const std::string& Id() const;
  // True while Run runs in the first (primary) instance.
  bool IsRunning() const;

  // Keeps running with no window open, counted: each Hold needs one Release.
  void Hold();
  void Release();
  // On (the default): Run ends when the last window closes and nothing holds
  // the application. Off: it keeps running until Quit.
  void SetQuitWhenLastWindowCloses(bool quit);
  bool QuitsWhenLastWindowCloses() const;

  // The application's own menu bar, shown by desktops that show one (also
  // with no window open); choosing an item there runs it as MenuItem::Choose
  // does, after the bar heard MenuBar::Selected. Null for none.
  void SetMenuBar(std::shared_ptr<MenuBar> bar);
  std::shared_ptr<MenuBar> CurrentMenuBar() const;

  // The application object in this process, or null.
  static Application* Current();

 protected:
  // Once, when the first instance starts, before any other event.
  virtual void Event_Opening() {}
  // Launched again with nothing to open (or activated from the desktop).
  virtual void Event_Reopen() {}
  // Launched with arguments: each one as given on the command line (addresses,
  // plain text such as "example.org", file paths), or URIs from the desktop.
  // working_folder is where the launching process ran, for relative paths.
  virtual void Event_Open(const std::vector<std::string>& items, const std::string& working_folder) {
    (void)items;
    (void)working_folder;
  }
  // Once, as Run ends.
  virtual void Event_Quitting() {}

 private:
  // One application object's run: Run's, as the first instance or handing over.
  int RunOnce(int argc, char** argv);
  void ExportMenuBar();
  void RunExportedItem(std::size_t number);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct NativeAccess;
  friend struct ApplicationEvents;
};

}  // namespace platform
