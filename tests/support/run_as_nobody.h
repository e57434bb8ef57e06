#pragma once
// Reads the system refuses: the tests run as root, whom no file mode stops,
// so the reading runs in a child process with an unprivileged user id.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

constexpr uid_t kNobody = 65534;

// A folder inside root that the unprivileged user may enter and write in
// (root's own folders on the way opened for entering only).
inline std::filesystem::path SharedFolder(const std::filesystem::path& root) {
  const std::filesystem::path shared = root / "shared";
  std::filesystem::create_directories(shared / "runtime");
  chmod(root.c_str(), 0711);
  chmod(shared.c_str(), 0755);
  chmod((shared / "runtime").c_str(), 0700);
  [[maybe_unused]] const int owned = chown((shared / "runtime").c_str(), kNobody, kNobody);
  return shared;
}

// What read returns when run as the unprivileged user, its temporary folder
// in SharedFolder's; "(child failed)" when the child could not tell.
inline std::string AsNobody(const std::function<std::string()>& reading, const std::filesystem::path& shared = {}) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    if (!shared.empty()) setenv("XDG_RUNTIME_DIR", (shared / "runtime").c_str(), 1);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const std::string answer = reading();
    const ssize_t written = write(pipe_fds[1], answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
  }
  close(pipe_fds[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "(child failed)";
}

}  // namespace testsupport
