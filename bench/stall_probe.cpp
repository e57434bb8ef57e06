// Loaded into the browser by bench/large_profile (LD_PRELOAD): notes every
// stall of the interface thread, whatever the build. A source of the main
// loop's own runs every few milliseconds at a high priority; when it runs
// late, the thread was held up that long. Each stall longer than 16 ms goes
// to the file $DORV_STALLS as "end gap" in monotonic milliseconds (the clock
// of Python's time.monotonic); the time from the library's loading to the
// loop's first turn counts as one (the program's start before its loop), and
// the time from the last turn to the process's exit as another (its quit).
// The file $DORV_STALLS.beat holds the time of the loop's latest turn, at
// most 100 ms old while the thread runs: a stall still going on shows there.
// Only the program named by $DORV_STALLS_PROGRAM (default "dorv-web") is
// watched: its web processes inherit the library and are left alone.
// With $DORV_STALLS_STACKS naming a file, a thread of the probe's own takes
// the interface thread's stack every 10 ms while a turn lasts over 40 ms
// ($DORV_STALLS_STACKS_AFTER_MS to change it)
// ("S end-of-sample held-for" then one address a line, "E" after each) and
// the process's maps at the first sample of each such turn ("M" ... "N"):
// bench/stall_stacks names them.

#include <execinfo.h>
#include <fcntl.h>
#include <glib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr guint kEveryMs = 4;
constexpr gint64 kStallUs = 16000;

int file = -1;
int beat = -1;
std::atomic<gint64> last_turn{0};
gint64 last_beat = 0;

// ---- the stacks of long turns ----
gint64 stack_after_us = 40000;  // $DORV_STALLS_STACKS_AFTER_MS when given
constexpr int kStackEveryUs = 10000;
int stacks = -1;
pid_t loop_thread = 0;
gint64 maps_turn = -1;  // the turn whose stall wrote the maps last: libraries come as the program runs

void WriteAll(int fd, const char* text, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}

// Runs on the interface thread, interrupted: only what a signal handler may do, less backtrace's
// first call, made at the start.
void TakeStack(int) {
  void* frames[96];
  const int n = backtrace(frames, 96);
  const gint64 now = g_get_monotonic_time();
  char text[64];
  int len = std::snprintf(text, sizeof text, "S %.3f %.3f\n", now / 1000.0, (now - last_turn.load()) / 1000.0);
  WriteAll(stacks, text, static_cast<size_t>(len));
  for (int i = 1; i < n; ++i) {
    len = std::snprintf(text, sizeof text, "%p\n", frames[i]);
    WriteAll(stacks, text, static_cast<size_t>(len));
  }
  WriteAll(stacks, "E\n", 2);
}

void WriteMaps() {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  WriteAll(stacks, "M\n", 2);
  char buffer[8192];
  ssize_t n;
  while ((n = read(maps, buffer, sizeof buffer)) > 0) WriteAll(stacks, buffer, static_cast<size_t>(n));
  WriteAll(stacks, "N\n", 2);
  close(maps);
}

void* Sample(void*) {
  for (;;) {
    usleep(kStackEveryUs);
    const gint64 turn = last_turn.load();
    if (g_get_monotonic_time() - turn < stack_after_us) continue;
    if (maps_turn != turn) {
      maps_turn = turn;
      WriteMaps();
    }
    syscall(SYS_tgkill, getpid(), loop_thread, SIGRTMIN + 9);
  }
  return nullptr;
}

void StartStacks() {
  const char* path = std::getenv("DORV_STALLS_STACKS");
  if (!path || !*path) return;
  stacks = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (stacks < 0) return;
  if (const char* after = std::getenv("DORV_STALLS_STACKS_AFTER_MS"); after && std::atoi(after) > 0)
    stack_after_us = std::atoi(after) * 1000;
  void* warm[4];
  backtrace(warm, 4);  // loads the unwinder now, not in the handler
  loop_thread = static_cast<pid_t>(syscall(SYS_gettid));
  struct sigaction action {};
  action.sa_handler = TakeStack;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGRTMIN + 9, &action, nullptr);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, Sample, nullptr) == 0) pthread_detach(thread);
}

void Note(gint64 end, gint64 gap) {
  if (file < 0) return;
  char text[96];
  const int n = std::snprintf(text, sizeof text, "%.3f %.3f\n", end / 1000.0, gap / 1000.0);
  if (n > 0 && write(file, text, static_cast<size_t>(n)) < 0) return;
}

gboolean Turn(gpointer) {
  const gint64 now = g_get_monotonic_time();
  // The source's own period is no stall.
  const gint64 last = last_turn.load();
  if (now - last > kStallUs + kEveryMs * 1000) Note(now, now - last - kEveryMs * 1000);
  last_turn = now;
  if (beat >= 0 && now - last_beat >= 100000) {
    last_beat = now;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%16.3f\n", now / 1000.0);
    if (n > 0 && pwrite(beat, text, static_cast<size_t>(n), 0) < 0) return G_SOURCE_CONTINUE;
  }
  return G_SOURCE_CONTINUE;
}

bool Watched() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = 0;
  const char* name = std::strrchr(exe, '/');
  const char* wanted = std::getenv("DORV_STALLS_PROGRAM");
  return std::strcmp(name ? name + 1 : exe, wanted && *wanted ? wanted : "dorv-web") == 0;
}

__attribute__((constructor)) void Start() {
  const char* path = std::getenv("DORV_STALLS");
  if (!path || !*path || !Watched()) return;
  file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return;
  beat = open((std::string(path) + ".beat").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  last_turn = g_get_monotonic_time();
  Note(last_turn.load(), 0);  // the start: "loaded" at this time
  StartStacks();
  g_timeout_add_full(G_PRIORITY_HIGH, kEveryMs, Turn, nullptr, nullptr);
}

__attribute__((destructor)) void End() {
  if (file < 0) return;
  const gint64 now = g_get_monotonic_time();
  Note(now, now - last_turn.load());
  close(file);
  file = -1;
}

}  // namespace
