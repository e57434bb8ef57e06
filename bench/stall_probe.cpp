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

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr guint kEveryMs = 4;
constexpr gint64 kStallUs = 16000;

int file = -1;
int beat = -1;
gint64 last_turn = 0;
gint64 last_beat = 0;

void Note(gint64 end, gint64 gap) {
  if (file < 0) return;
  char text[96];
  const int n = std::snprintf(text, sizeof text, "%.3f %.3f\n", end / 1000.0, gap / 1000.0);
  if (n > 0 && write(file, text, static_cast<size_t>(n)) < 0) return;
}

gboolean Turn(gpointer) {
  const gint64 now = g_get_monotonic_time();
  // The source's own period is no stall.
  if (now - last_turn > kStallUs + kEveryMs * 1000) Note(now, now - last_turn - kEveryMs * 1000);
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
  Note(last_turn, 0);  // the start: "loaded" at this time
  g_timeout_add_full(G_PRIORITY_HIGH, kEveryMs, Turn, nullptr, nullptr);
}

__attribute__((destructor)) void End() {
  if (file < 0) return;
  const gint64 now = g_get_monotonic_time();
  Note(now, now - last_turn);
  close(file);
  file = -1;
}

}  // namespace
