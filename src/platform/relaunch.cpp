#include "platform/relaunch.h"

#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/process.h"

namespace platform::relaunch {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // An executable replaced while running (an update) shows as "path (deleted)":
  // the new file at the same path is the one to start.
  const std::string deleted = " (deleted)";
  std::string text = exe.string();
  if (text.size() > deleted.size() && text.ends_with(deleted)) {
    fs::path replaced = text.substr(0, text.size() - deleted.size());
    if (fs::exists(replaced, ec)) return replaced;
  }
  return exe;
}

fs::path StableExecutable() {
  const fs::path own = OwnExecutable();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first, '\0') || first.empty()) return own;
  std::vector<fs::path> candidates;
  std::error_code ec;
  if (first.find('/') != std::string::npos) {
    candidates.push_back(fs::absolute(first, ec).lexically_normal());
  } else if (const char* path = std::getenv("PATH")) {
    // A bare name, found through the search path.
    std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
      std::size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      const std::string folder = folders.substr(start, end - start);
      if (!folder.empty() && folder[0] == '/') candidates.push_back(fs::path(folder) / first);
      start = end + 1;
    }
  }
  for (const fs::path& candidate : candidates)
    if (!own.empty() && fs::equivalent(candidate, own, ec) && !ec) return candidate;
  return own;
}

namespace {

// The unique name of this program's connection to the session bus, once it
// has registered there; empty before.
std::string OwnBusName() {
  GApplication* app = g_application_get_default();
  GDBusConnection* bus = app ? g_application_get_dbus_connection(app) : nullptr;
  const char* name = bus ? g_dbus_connection_get_unique_name(bus) : nullptr;
  return name ? name : "";
}

bool NameHasOwner(GDBusConnection* bus, const std::string& name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name.c_str()),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

}  // namespace

Command CommandFor(const fs::path& exe, int pid) {
  Command command;
  command.argv = {exe.string()};
  command.environment[kAfterPidVariable] = std::to_string(pid);
  if (const std::string name = OwnBusName(); !name.empty()) command.environment[kAfterBusNameVariable] = name;
  return command;
}

bool StartAgain() {
  // By the path it was started by: through an install's "current" link, the
  // new process names the version in use, not the folder of this one.
  fs::path exe = StableExecutable();
  if (exe.empty()) return false;
  Command command = CommandFor(exe, static_cast<int>(getpid()));
  process::Options options;
  options.environment = command.environment;
  return process::StartDetached(command.argv, options).started;
}

bool ProcessAlive(int pid) {
  if (pid <= 0) return false;
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  // Not yet reaped by its parent: the state after the name's closing parenthesis is 'Z'.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;  // no /proc: trust kill
  std::string line;
  std::getline(stat, line);
  auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return true;
  char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

namespace {
bool g_started_by_relaunch = false;
}

bool WaitForPredecessor(int max_ms) {
  const char* bus_value = std::getenv(kAfterBusNameVariable);
  const std::string bus_name = bus_value && g_dbus_is_unique_name(bus_value) ? bus_value : "";
  unsetenv(kAfterBusNameVariable);
  const char* value = std::getenv(kAfterPidVariable);
  if (!value) return true;
  char* end = nullptr;
  long pid = std::strtol(value, &end, 10);
  bool valid = end != value && *end == '\0' && pid > 1 && pid != getpid();
  unsetenv(kAfterPidVariable);
  if (!valid) return true;
  g_started_by_relaunch = true;
  // Runs before the main loop exists, so a plain sleep is the right tool here.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  while (ProcessAlive(static_cast<int>(pid))) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (bus_name.empty()) return true;
  // The bus hears of the end in its own time: until it has, the names stay
  // the ended program's, and a registration would hand this launch to it.
  // The connection stays open for the application, whose registration
  // takes this same one.
  static GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return true;
  while (NameHasOwner(bus, bus_name)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool StartedByRelaunch() { return g_started_by_relaunch; }

namespace testing {
void SetStartedByRelaunch(bool started) { g_started_by_relaunch = started; }
}  // namespace testing

}  // namespace platform::relaunch
