#include "platform/driver_preload.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/shared_library.h"
#include "platform/timeline.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

namespace platform::driver_preload {
namespace {

// Both libraries are the toolkit's and the engine's own: opening them loads nothing.
// The connection is XCB's, not Xlib's: Xlib holds one lock of the whole process
// while it connects, and the toolkit, starting meanwhile, would wait on it for
// as long as the X server takes to answer.
struct xcb_connection_t;
struct XcbFunctions {
  xcb_connection_t* (*connect)(const char* display, int* screen);
  int (*has_error)(xcb_connection_t* connection);
  void (*disconnect)(xcb_connection_t* connection);
};

bool ResolveXcb(const SharedLibrary& library, XcbFunctions& f) {
  return library.Find("xcb_connect", f.connect) && library.Find("xcb_connection_has_error", f.has_error) &&
         library.Find("xcb_disconnect", f.disconnect);
}

struct EglFunctions {
  decltype(&eglGetProcAddress) get_proc_address;
  decltype(&eglInitialize) initialize;
  decltype(&eglTerminate) terminate;
  decltype(&eglReleaseThread) release_thread;
  decltype(&eglGetPlatformDisplay) platform_display;  // EGL 1.5, else the extension's
  PFNEGLGETPLATFORMDISPLAYEXTPROC platform_display_ext;

  EGLDisplay DisplayOn(xcb_connection_t* connection, int screen) const {
    const EGLAttrib attribs[] = {EGL_PLATFORM_XCB_SCREEN_EXT, screen, EGL_NONE};
    const EGLint attribs_ext[] = {EGL_PLATFORM_XCB_SCREEN_EXT, screen, EGL_NONE};
    if (platform_display) return platform_display(EGL_PLATFORM_XCB_EXT, connection, attribs);
    if (platform_display_ext) return platform_display_ext(EGL_PLATFORM_XCB_EXT, connection, attribs_ext);
    return EGL_NO_DISPLAY;
  }
};

bool ResolveEgl(const SharedLibrary& library, EglFunctions& f) {
  if (!library.Find("eglGetProcAddress", f.get_proc_address) || !library.Find("eglInitialize", f.initialize) ||
      !library.Find("eglTerminate", f.terminate) || !library.Find("eglReleaseThread", f.release_thread))
    return false;
  if (!library.Find("eglGetPlatformDisplay", f.platform_display))
    f.platform_display_ext =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(f.get_proc_address("eglGetPlatformDisplayEXT"));
  return f.platform_display || f.platform_display_ext;
}

std::set<std::string> MappedObjects() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// The engine's interface side brings EGL up on the toolkit's X display: the
// same X server on a connection of our own makes EGL choose the same driver.
Outcome BringUp() {
  Outcome outcome;
  outcome.thread = std::this_thread::get_id();
  const XcbFunctions* xcb = LoadFunctions<XcbFunctions>("libxcb.so.1", &ResolveXcb);
  const EglFunctions* egl = LoadFunctions<EglFunctions>("libEGL.so.1", &ResolveEgl);
  if (!xcb || !egl) return outcome;
  int screen = 0;
  xcb_connection_t* connection = xcb->connect(nullptr, &screen);
  if (xcb->has_error(connection)) {
    xcb->disconnect(connection);
    return outcome;
  }
  const std::set<std::string> before = MappedObjects();
  const EGLDisplay egl_display = egl->DisplayOn(connection, screen);
  EGLint major = 0;
  EGLint minor = 0;
  if (egl_display != EGL_NO_DISPLAY && egl->initialize(egl_display, &major, &minor) == EGL_TRUE) {
    outcome.display_up = true;
    // The display's end unloads what it loaded: each object stays for the
    // program's life instead. What another thread loaded meanwhile stays too,
    // which costs nothing more than keeping it mapped.
    for (const std::string& name : MappedObjects()) {
      if (before.count(name) == 0 && dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
        outcome.kept.push_back(name);
    }
    egl->terminate(egl_display);
  }
  egl->release_thread();
  xcb->disconnect(connection);
  return outcome;
}

enum class Phase { kNone, kRunning, kEnded };

struct State {
  std::mutex mutex;
  std::condition_variable ended;
  Phase phase = Phase::kNone;
  Outcome outcome;
  unsigned launch = 0;  // which start the phase is of
};

// Never destroyed: a worker may still end after the program's statics went.
State& Shared() {
  static State* state = new State;
  return *state;
}

// What waits for the end; the loop's only.
struct Waiter {
  std::function<void()> fn;
  TimerId bound = 0;
};

std::vector<std::shared_ptr<Waiter>>& Waiters() {
  static std::vector<std::shared_ptr<Waiter>> waiters;
  return waiters;
}

void RunWaiter(Waiter& waiter) {
  std::function<void()> fn = std::exchange(waiter.fn, nullptr);
  if (!fn) return;
  CancelTimer(waiter.bound);
  fn();
}

void Launch(std::function<Outcome()> work) {
  State& state = Shared();
  unsigned launch = 0;
  {
    std::lock_guard lock(state.mutex);
    if (state.phase != Phase::kNone) return;
    state.phase = Phase::kRunning;
    launch = ++state.launch;
  }
  RunOffLoop(
      [work = std::move(work)] {
        Outcome outcome;
        try {
          outcome = work();
        } catch (...) {
          // Whatever failed, the preload has ended: nothing waits for it any longer.
        }
        State& state = Shared();
        {
          std::lock_guard lock(state.mutex);
          state.outcome = std::move(outcome);
          state.phase = Phase::kEnded;
        }
        state.ended.notify_all();
      },
      [launch] {
        timeline::Note("start: driver preloaded");
        // The report of a start forgotten since reaches the loop after the next
        // start's waiters came: they wait for that one's end.
        {
          State& state = Shared();
          std::lock_guard lock(state.mutex);
          if (state.launch != launch) return;
        }
        for (const std::shared_ptr<Waiter>& waiter : std::exchange(Waiters(), {})) RunWaiter(*waiter);
      });
}

bool Running() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.phase == Phase::kRunning;
}

}  // namespace

void Start() { Launch(&BringUp); }

void WhenEnded(int bound_ms, std::function<void()> fn) {
  // An end that comes after this check reaches the waiters on the loop, after this call.
  if (!Running()) {
    CallLater(0, std::move(fn));
    return;
  }
  auto waiter = std::make_shared<Waiter>();
  waiter->fn = std::move(fn);
  waiter->bound = CallLater(bound_ms, [waiter] { RunWaiter(*waiter); });
  Waiters().push_back(std::move(waiter));
}

bool WaitForEnd(int bound_ms) {
  State& state = Shared();
  std::unique_lock lock(state.mutex);
  return state.ended.wait_for(lock, std::chrono::milliseconds(bound_ms),
                              [&] { return state.phase != Phase::kRunning; });
}

Outcome Result() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.phase == Phase::kEnded ? state.outcome : Outcome{};
}

namespace testing {

void StartWith(std::function<Outcome()> work) { Launch(std::move(work)); }

void Forget() {
  State& state = Shared();
  {
    std::lock_guard lock(state.mutex);
    if (state.phase == Phase::kRunning) return;
    state.phase = Phase::kNone;
    state.outcome = Outcome{};
  }
  Waiters().clear();
}

}  // namespace testing

}  // namespace platform::driver_preload
