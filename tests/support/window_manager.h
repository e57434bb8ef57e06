#pragma once
// A window manager on the test's own display (see private_display.h), for
// tests of what only a window manager does: minimising, maximising, moving a
// window with the pointer. Openbox, killed when this process ends.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/process.h"
#include "support/private_display.h"
#include "support/waits.h"

namespace testsupport {

// Starts the window manager on $DISPLAY and waits until it manages the
// screen. Call after UsePrivateDisplay, before the toolkit starts.
inline bool UseWindowManager(std::string* error) {
  static bool ready = false;
  if (ready) return true;
  const pid_t parent = getpid();
  // A display that has just started can still turn the manager away: it is
  // started again while the time allows.
  pid_t child = -1;
  for (int waited = 0; waited < kWaitMs; waited += 50) {
    if (child < 0 || waitpid(child, nullptr, WNOHANG) == child) {
      child = fork();
      if (child < 0) {
        if (error) *error = "fork failed";
        return false;
      }
      if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
      }
    }
    // Ready once the root window names the manager's check window.
    platform::process::Result r = platform::process::Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
    if (r.ok() && r.out.find("window id") != std::string::npos) {
      ready = true;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (error) *error = "openbox did not start (is it installed? scripts/install-deps)";
  return false;
}

// A display of the test's own with the window manager on it: call before the toolkit starts.
inline bool UseManagedDisplay(std::string* error, const char* screen) {
  return UsePrivateDisplay(error, screen) && UseWindowManager(error);
}

}  // namespace testsupport
