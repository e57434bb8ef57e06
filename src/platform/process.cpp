#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/guard.h"
#include "platform/loop.h"

extern char** environ;

namespace platform::process {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Our environment with the overrides of options applied, as "NAME=value" strings.
std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string name(entry.substr(0, entry.find('=')));
    if (!extra.count(name)) env.emplace_back(entry);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The argument vector and, when options change it, the environment, as the
// C arrays that spawning takes. Env() is null when ours is kept as it is.
struct SpawnVectors {
  SpawnVectors(const std::vector<std::string>& argv, const Options& options) : args(argv) {
    c_args = CStrings(args);
    if (!options.environment.empty()) {
      env = BuildEnvironment(options.environment);
      c_env = CStrings(env);
    }
  }
  char** Args() { return c_args.data(); }
  char** Env() { return c_env.empty() ? nullptr : c_env.data(); }

  std::vector<std::string> args, env;
  std::vector<char*> c_args, c_env;
};

struct Spawned {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;  // our ends: non-blocking, closed on exec
  std::string error;
};

// Starts argv[0] in a process group of its own (so a time-out can kill what it
// starts in turn), with default signal handling and no descriptors of ours but
// the three pipes.
Spawned Spawn(const std::vector<std::string>& argv, const Options& options) {
  Spawned s;
  if (argv.empty() || argv[0].empty()) {
    s.error = "no program given";
    return s;
  }
  std::error_code ec;
  if (!options.working_folder.empty() && !std::filesystem::is_directory(options.working_folder, ec)) {
    s.error = "no folder " + options.working_folder.string();
    return s;
  }
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
  auto close_all = [&] {
    for (int* p : {in_pipe, out_pipe, err_pipe}) {
      CloseFd(p[0]);
      CloseFd(p[1]);
    }
  };
  if ((options.input && pipe2(in_pipe, O_CLOEXEC) != 0) || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      pipe2(err_pipe, O_CLOEXEC) != 0) {
    s.error = std::string("cannot make pipes: ") + std::strerror(errno);
    close_all();
    return s;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  if (!options.working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);

  SpawnVectors vectors(argv, options);
  int rc = posix_spawnp(&s.pid, argv[0].c_str(), &actions, &attr, vectors.Args(),
                        vectors.Env() ? vectors.Env() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  CloseFd(in_pipe[0]);
  CloseFd(out_pipe[1]);
  CloseFd(err_pipe[1]);
  if (rc != 0) {
    s.error = argv[0] + ": " + std::strerror(rc);
    s.pid = -1;
    close_all();
    return s;
  }
  s.in = in_pipe[1];
  s.out = out_pipe[0];
  s.err = err_pipe[0];
  for (int fd : {s.in, s.out, s.err}) {
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  return s;
}

// A write to a child that has gone must not kill us with SIGPIPE: block it for
// this thread, and swallow the one the write raised.
ssize_t WriteQuietly(int fd, const char* data, std::size_t size) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending;
  sigpending(&pending);
  bool already_pending = sigismember(&pending, SIGPIPE);
  ssize_t n = write(fd, data, size);
  int saved = errno;
  if (n < 0 && saved == EPIPE && !already_pending) {
    timespec zero{};
    sigtimedwait(&pipe_only, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

enum class ReadState { Open, Closed };

// Reads what is there now; Closed at end of file or on an error.
ReadState ReadAvailable(int fd, std::string& into) {
  char buffer[kChunk];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadState::Open;
    return ReadState::Closed;
  }
}

// Writes what the pipe takes now; Closed when all is written or the reader has gone.
ReadState WriteAvailable(int fd, const std::string& data, std::size_t& written) {
  while (written < data.size()) {
    ssize_t n = WriteQuietly(fd, data.data() + written, std::min(kChunk, data.size() - written));
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadState::Open;
    return ReadState::Closed;
  }
  return ReadState::Closed;
}

void RecordStatus(int status, Result& result) {
  if (status == -1) return;
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

void KillGroup(pid_t pid) {
  if (pid > 0) kill(-pid, SIGKILL);
}

std::int64_t NowMs() { return g_get_monotonic_time() / 1000; }

// ---- asynchronous runs ----

struct AsyncRun {
  RunId id = 0;
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  guint in_source = 0, out_source = 0, err_source = 0;
  TimerId timer = 0;
  std::string input;
  std::size_t written = 0;
  bool exited = false;
  Result result;
  Callback done;
};

std::unordered_map<RunId, std::unique_ptr<AsyncRun>>& Runs() {
  static std::unordered_map<RunId, std::unique_ptr<AsyncRun>> runs;
  return runs;
}

AsyncRun* Find(RunId id) {
  auto it = Runs().find(id);
  return it == Runs().end() ? nullptr : it->second.get();
}

void RemoveSource(guint& source) {
  if (source) g_source_remove(source);
  source = 0;
}

// Stops watching and closes every pipe; the child watch stays so the child is reaped.
void Release(AsyncRun& run) {
  RemoveSource(run.in_source);
  RemoveSource(run.out_source);
  RemoveSource(run.err_source);
  CloseFd(run.in);
  CloseFd(run.out);
  CloseFd(run.err);
  CancelTimer(run.timer);
  run.timer = 0;
}

void Finish(RunId id) {
  auto it = Runs().find(id);
  if (it == Runs().end()) return;
  std::unique_ptr<AsyncRun> run = std::move(it->second);
  Runs().erase(it);
  Release(*run);
  Callback done = std::move(run->done);
  Result result = std::move(run->result);
  run.reset();
  if (done) Guard("process finished", [&] { done(std::move(result)); });
}

void FinishIfDone(AsyncRun& run) {
  if (run.exited && run.out < 0 && run.err < 0) Finish(run.id);
}

// After a kill, whatever the pipes hold now is all we wait for: a descendant
// that left the group could keep them open for ever.
void DrainAndClose(AsyncRun& run) {
  RemoveSource(run.out_source);
  RemoveSource(run.err_source);
  if (run.out >= 0) ReadAvailable(run.out, run.result.out);
  if (run.err >= 0) ReadAvailable(run.err, run.result.err);
  CloseFd(run.out);
  CloseFd(run.err);
}

gboolean OnOutput(gint fd, GIOCondition, gpointer data) {
  auto* run = static_cast<AsyncRun*>(data);
  gboolean keep = G_SOURCE_REMOVE;
  Guard("process output", [&] {
    bool is_out = fd == run->out;
    std::string& into = is_out ? run->result.out : run->result.err;
    if (ReadAvailable(fd, into) == ReadState::Open) {
      keep = G_SOURCE_CONTINUE;
      return;
    }
    (is_out ? run->out_source : run->err_source) = 0;  // removed by returning G_SOURCE_REMOVE
    CloseFd(is_out ? run->out : run->err);
    FinishIfDone(*run);
  });
  return keep;
}

gboolean OnInputWritable(gint fd, GIOCondition, gpointer data) {
  auto* run = static_cast<AsyncRun*>(data);
  gboolean keep = G_SOURCE_REMOVE;
  Guard("process input", [&] {
    if (WriteAvailable(fd, run->input, run->written) == ReadState::Open) {
      keep = G_SOURCE_CONTINUE;
      return;
    }
    run->in_source = 0;  // removed by returning G_SOURCE_REMOVE
    CloseFd(run->in);
  });
  return keep;
}

void OnChildExit(GPid, gint status, gpointer data) {
  RunId id = *static_cast<RunId*>(data);
  Guard("process exit", [&] {
    AsyncRun* run = Find(id);
    if (!run) return;  // cancelled: reaping was all that was left
    run->exited = true;
    RecordStatus(status, run->result);
    RemoveSource(run->in_source);
    CloseFd(run->in);
    if (run->result.timed_out) DrainAndClose(*run);
    FinishIfDone(*run);
  });
}

void OnTimeout(RunId id) {
  AsyncRun* run = Find(id);
  if (!run) return;
  run->timer = 0;
  run->result.timed_out = true;
  KillGroup(run->pid);
  // Still running: the child watch finishes once the kill has taken.
  if (run->exited) {
    DrainAndClose(*run);
    FinishIfDone(*run);
  }
}

RunId NextId() {
  static RunId next = 0;
  return ++next;
}

}  // namespace

Result Run(const std::vector<std::string>& argv, const Options& options) {
  Result result;
  Spawned s = Spawn(argv, options);
  if (s.pid < 0) {
    result.start_error = s.error;
    return result;
  }
  result.started = true;
  // A pidfd wakes poll when the child exits; without one (old kernels) we look now and then.
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, s.pid, 0));
  const std::string input = options.input.value_or("");
  std::size_t written = 0;
  if (s.in >= 0 && input.empty()) CloseFd(s.in);
  bool exited = false;
  int status = 0;
  std::int64_t deadline = options.timeout_ms > 0 ? NowMs() + options.timeout_ms : -1;

  while (true) {
    if (!exited) {
      pid_t reaped = waitpid(s.pid, &status, WNOHANG);
      // ECHILD: someone else reaped it (SIGCHLD ignored); the status is lost.
      if (reaped < 0 && errno == ECHILD) status = -1;
      exited = reaped == s.pid || (reaped < 0 && errno == ECHILD);
    }
    if (exited) {
      CloseFd(s.in);  // nobody reads it any more
    }
    if (exited && s.out < 0 && s.err < 0) break;
    int wait_ms = -1;
    if (deadline >= 0) {
      std::int64_t left = deadline - NowMs();
      if (left <= 0) {
        result.timed_out = true;
        break;
      }
      wait_ms = static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
    }
    if (!exited && pidfd < 0) wait_ms = wait_ms < 0 ? 20 : std::min(wait_ms, 20);

    pollfd fds[4];
    nfds_t count = 0;
    auto add = [&](int fd, short events) {
      if (fd >= 0) fds[count++] = {fd, events, 0};
    };
    add(s.in, POLLOUT);
    add(s.out, POLLIN);
    add(s.err, POLLIN);
    if (!exited) add(pidfd, POLLIN);
    if (poll(fds, count, wait_ms) < 0) {
      if (errno == EINTR) continue;
      result.timed_out = deadline >= 0;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      if (fd == s.in) {
        if (WriteAvailable(s.in, input, written) == ReadState::Closed) CloseFd(s.in);
      } else if (fd == s.out) {
        if (ReadAvailable(s.out, result.out) == ReadState::Closed) CloseFd(s.out);
      } else if (fd == s.err) {
        if (ReadAvailable(s.err, result.err) == ReadState::Closed) CloseFd(s.err);
      }
    }
  }

  if (!exited || s.out >= 0 || s.err >= 0) KillGroup(s.pid);
  if (!exited) {
    while (waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (int* fd : {&s.out, &s.err}) {
    if (*fd >= 0) ReadAvailable(*fd, fd == &s.out ? result.out : result.err);
    CloseFd(*fd);
  }
  CloseFd(s.in);
  CloseFd(pidfd);
  RecordStatus(status, result);
  return result;
}

RunId RunAsync(const std::vector<std::string>& argv, const Options& options, Callback done) {
  auto run = std::make_unique<AsyncRun>();
  RunId id = run->id = NextId();
  run->done = std::move(done);
  Spawned s = Spawn(argv, options);
  AsyncRun& r = *run;
  Runs()[id] = std::move(run);
  if (s.pid < 0) {
    // Reported from the loop, so the caller never sees its callback run inside this call.
    r.result.start_error = s.error;
    r.exited = true;
    r.timer = CallLater(0, [id] { Finish(id); });
    return id;
  }
  r.result.started = true;
  r.pid = s.pid;
  r.in = s.in;
  r.out = s.out;
  r.err = s.err;
  if (r.in >= 0) {
    r.input = options.input.value_or("");
    r.in_source = g_unix_fd_add(r.in, static_cast<GIOCondition>(G_IO_OUT | G_IO_ERR | G_IO_HUP),
                                OnInputWritable, &r);
  }
  auto watch = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);
  r.out_source = g_unix_fd_add(r.out, watch, OnOutput, &r);
  r.err_source = g_unix_fd_add(r.err, watch, OnOutput, &r);
  g_child_watch_add_full(G_PRIORITY_DEFAULT, s.pid, OnChildExit, new RunId(id),
                         [](gpointer p) { delete static_cast<RunId*>(p); });
  if (options.timeout_ms > 0) r.timer = CallLater(options.timeout_ms, [id] { OnTimeout(id); });
  return id;
}

bool Cancel(RunId id) {
  auto it = Runs().find(id);
  if (it == Runs().end()) return false;
  std::unique_ptr<AsyncRun> run = std::move(it->second);
  Runs().erase(it);
  KillGroup(run->pid);
  Release(*run);
  return true;
}

bool Running(RunId id) { return id != 0 && Runs().count(id) > 0; }

bool FailedToStart(RunId id) {
  auto it = Runs().find(id);
  return it != Runs().end() && !it->second->result.started;
}

void Task::Start(const std::vector<std::string>& argv, const Options& options, Callback done) {
  Cancel();
  id_ = RunAsync(argv, options, std::move(done));
}

void Task::Cancel() {
  process::Cancel(id_);
  id_ = 0;
}

bool Task::Running() const { return process::Running(id_); }

Detached StartDetached(const std::vector<std::string>& argv, const Options& options) {
  Detached result;
  if (argv.empty() || argv[0].empty()) {
    result.error = "no program given";
    return result;
  }
  SpawnVectors vectors(argv, options);
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks twice, so the program is
  // nobody's child here and leaves no zombie; setsid cuts it from our terminal.
  auto flags =
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  GError* error = nullptr;
  GPid pid = 0;
  std::string folder = options.working_folder.string();
  gboolean ok = g_spawn_async(folder.empty() ? nullptr : folder.c_str(), vectors.Args(), vectors.Env(), flags,
                              [](gpointer) { setsid(); }, nullptr, &pid, &error);
  if (!ok) {
    result.error = error ? error->message : "cannot start " + argv[0];
    g_clear_error(&error);
    return result;
  }
  result.started = true;
  result.pid = pid;
  return result;
}

}  // namespace platform::process
