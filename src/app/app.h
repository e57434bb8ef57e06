#pragma once
// The application object: one for the whole run. It decides the process mode
// (browser or web app), runs the start-up and its deferred jobs, opens browser
// windows, takes addresses and files from outside, keeps the menu bar used
// while no window is open and logs unhandled errors.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/guard.h"
#include "platform/menu.h"
#include "window/app_hooks.h"
#include "window/window_options.h"

class Profile;

class App : public platform::Application, public AppHooks {
 public:
  // The windows it opens serve the user's data of profile, which outlives the application.
  explicit App(Profile& profile);
  ~App() override;


  // ---- public operations ----
  // A file handed to the program; report is true when the user chose it in
  // the program's open-file dialog (then unknown kinds get an alert).
  void OpenLocalFile(const std::string& path, bool report) override;
  // True when a main window that has not begun closing is open.
  bool HasBrowserWindow() const;
  void OpenBrowserWindow(bool is_private) override;
  // Makes the idle menu bar (once) the application's menu bar.
  void InstallIdleMenuBar();
  // The menu bar for the times without a main window, built and installed on first use.
  std::shared_ptr<platform::MenuBar> IdleMenuBar() override;
  // An http, https or file address from outside: a new tab of the first
  // browser window, else the first tab of the next main window.
  void OpenExternalURL(const std::string& url) override;
  bool LaunchDone() const { return mLaunchDone; }
  // Not 0 when the run ended without doing what it was asked: refused, or
  // with changes that could not be saved.
  int ExitStatus() const { return mExitStatus; }

  // ---- events ----
  // The application's opening: the start-up of the process mode and its
  // deferred jobs; the default main window follows once it has returned.
  void Event_Opening() override;
  // Launched again, or activated from the desktop, with nothing to open.
  void Event_Reopen() override;
  // Launched with addresses, files or command switches.
  void Event_Open(const std::vector<std::string>& items, const std::string& working_folder) override;
  void Event_Quitting() override;
  // The reopen ("aevt"/"rapp") and open-address ("GURL"/"GURL") events;
  // true when handled.
  bool Event_AppleEventReceived(const std::string& event_class, const std::string& event_id,
                                const std::string& direct_parameter);
  void Event_DocumentOpened(const std::string& path);
  // Every error no handler caught; true once it is logged.
  bool Event_UnhandledException(const platform::CaughtError& error);

  // ---- helpers, also used by tests ----
  // The longest the engine's set-up waits at the start for the graphics
  // driver's preload: a display that does not answer holds the window no longer.
  static constexpr int kDriverPreloadBoundMs = 500;
  // The address kept in an internet shortcut (".url", ".webloc", ".inetloc").
  static std::string ShortcutURL(const std::string& path);
  // Whether a lower-cased file name has a viewable extension.
  static bool IsViewableFile(const std::string& lower_name);
  // Command-line text that is no address and no file becomes an http address.
  static std::string AddressFromArgument(const std::string& argument, const std::string& working_folder);
  // The command-line switches of the launcher's actions, by command tag.
  static const std::vector<std::pair<std::string, std::string>>& CommandSwitches();
  // Runs a command of the idle menu bar by its tag; true for every tag.
  bool IdleAction(const std::string& tag);

  // Makes and shows one main window; tests put a stand-in here.
  std::function<void(const WindowOptions&)> MakeMainWindow;

 private:
  void Event_Closing();

  // The data folder is held by another process, or cannot be written: says
  // so (and which addresses of the launch were not opened), writes nothing and ends.
  void RefuseRun(bool in_use);
  void SayRefused(bool in_use);
  void MakeDefaultWindow();
  // Opens the next main window with what waits for it.
  void MakeNextWindow();
  void DisableAutoCorrect();
  void MarkLaunchDone();
  void CheckForUpdates();
  void LogError(const platform::CaughtError& error);

  Profile& mProfile;
  std::shared_ptr<platform::MenuBar> mIdleBar;
  bool mLaunchDone = false;
  bool mDefaultWindowPending = false;
  // What the next main window the application opens is to be: the launch's
  // switch and web app, or the address from outside that waits for it.
  WindowOptions mNextWindow;
  // Addresses of the launch after the first, which the default window opens as its next tabs.
  std::vector<std::string> mLaunchAddresses;
  bool mRefused = false;  // another process holds the data folder, or it cannot be written
  std::vector<std::string> mRefusedItems;  // what the refused launch was to open
  int mExitStatus = 0;
  bool mLaunchSwitchTaken = false;  // a window switch of the launch became its default window
};
