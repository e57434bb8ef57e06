#pragma once
// An X display of the test's own. Tests that read the screen back or send real
// pointer and keyboard input cannot share the suite's display: windows of
// tests running beside them would cover theirs. Call before the toolkit starts.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/loop.h"
#include "platform/process.h"

namespace testsupport {

// Starts a virtual X server on a free display and points DISPLAY at it for
// this process and the programs it starts. The server ends when its last
// client has gone: with this process.
inline bool UsePrivateDisplay(std::string* error) {
  static platform::process::Task server;
  static bool ready = false;
  if (ready) return true;
  // Numbers from the process id: tests starting side by side never try the same one.
  for (int n = 1000 + getpid() % 60000, tries = 0; tries < 20; ++n, ++tries) {
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
    platform::process::Options options;
    options.timeout_ms = 0;
    auto ended = std::make_shared<bool>(false);
    server.Start(
        {"Xvfb", ":" + std::to_string(n), "-screen", "0", "1000x700x24", "-nolisten", "tcp", "-terminate"},
        options, [ended](platform::process::Result) { *ended = true; });
    // Up once its socket is there; gone at once when another server took the number.
    for (int waited = 0; waited < 15000 && !*ended && !std::filesystem::exists(socket); waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      platform::DrainPendingEvents();
    }
    if (!*ended && std::filesystem::exists(socket)) {
      setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
      ready = true;
      return true;
    }
    server.Cancel();
  }
  if (error) *error = "no virtual X server could be started";
  return false;
}

}  // namespace testsupport
