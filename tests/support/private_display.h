#pragma once
// An X display of the test's own. Tests that read the screen back or send real
// pointer and keyboard input cannot share the suite's display: windows of
// tests running beside them would cover theirs. Call before the toolkit starts.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/waits.h"

namespace testsupport {

// Whether the server listens on its socket: the file comes a moment before that.
inline bool AcceptsConnections(const std::string& socket_path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}

// The process that holds display n's lock file: the X server serving it.
inline pid_t LockHolder(int n) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  long pid = 0;
  return lock >> pid ? static_cast<pid_t>(pid) : -1;
}

// Whether a running process holds display n's lock file. A server killed
// without cleaning up (as ours are, with this process) leaves its lock file
// behind; a new server takes such a number over.
inline bool HeldByLiveServer(int n) {
  const pid_t holder = LockHolder(n);
  return holder > 0 && (kill(holder, 0) == 0 || errno == EPERM);
}

// Starts a virtual X server on a free display and points DISPLAY at it for
// this process and the programs it starts. The server is killed when this
// process ends, however it ends: nothing is left running after the test.
// screen: the screen's width x height x depth.
inline bool UsePrivateDisplay(std::string* error, const char* screen = "1000x700x24") {
  static bool ready = false;
  if (ready) return true;
  const pid_t parent = getpid();
  // Numbers from the process id: tests starting side by side never try the same one.
  for (int n = 1000 + parent % 60000, tries = 0; tries < 20; ++n, ++tries) {
    const std::string display = ":" + std::to_string(n);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (HeldByLiveServer(n)) continue;
    pid_t child = fork();
    if (child < 0) break;
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);  // the test already ended
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // Up once it listens on its socket; gone at once when another server took the number.
    bool ended = false;
    for (int waited = 0; waited < kWaitMs && !AcceptsConnections(socket); waited += 10) {
      if (waitpid(child, nullptr, WNOHANG) == child) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Another test may have started a server on the same number a moment
    // before ours: the socket is then its, and the lock file names its pid.
    if (!ended && AcceptsConnections(socket) && LockHolder(n) == child) {
      setenv("DISPLAY", display.c_str(), 1);
      ready = true;
      return true;
    }
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }
  if (error) *error = "no virtual X server could be started";
  return false;
}

}  // namespace testsupport
