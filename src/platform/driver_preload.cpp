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

// Last: Xlib's macros would reach the headers above.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

namespace platform::driver_preload {
namespace {

// Both libraries are the toolkit's and the engine's own: opening them loads nothing.
struct XFunctions {
  decltype(&XOpenDisplay) open;
  decltype(&XCloseDisplay) close;
};

bool ResolveX(const SharedLibrary& library, XFunctions& f) {
  return library.Find("XOpenDisplay", f.open) && library.Find("XCloseDisplay", f.close);
}

struct EglFunctions {
  decltype(&eglGetProcAddress) get_proc_address;
  decltype(&eglInitialize) initialize;
  decltype(&eglTerminate) terminate;
  decltype(&eglReleaseThread) release_thread;
  decltype(&eglGetPlatformDisplay) platform_display;  // EGL 1.5, else the extension's
  PFNEGLGETPLATFORMDISPLAYEXTPROC platform_display_ext;

  EGLDisplay DisplayOn(Display* x) const {
    if (platform_display) return platform_display(EGL_PLATFORM_X11_KHR, x, nullptr);
    if (platform_display_ext) return platform_display_ext(EGL_PLATFORM_X11_KHR, x, nullptr);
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
// same platform on a connection of our own makes EGL choose the same driver.
Outcome BringUp() {
  Outcome outcome;
  outcome.thread = std::this_thread::get_id();
  const XFunctions* x = LoadFunctions<XFunctions>("libX11.so.6", &ResolveX);
  const EglFunctions* egl = LoadFunctions<EglFunctions>("libEGL.so.1", &ResolveEgl);
  if (!x || !egl) return outcome;
  Display* display = x->open(nullptr);
  if (!display) return outcome;
  const std::set<std::string> before = MappedObjects();
  const EGLDisplay egl_display = egl->DisplayOn(display);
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
  x->close(display);
  return outcome;
}

enum class Phase { kNone, kRunning, kEnded };

struct State {
  std::mutex mutex;
  std::condition_variable ended;
  Phase phase = Phase::kNone;
  Outcome outcome;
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
  {
    std::lock_guard lock(state.mutex);
    if (state.phase != Phase::kNone) return;
    state.phase = Phase::kRunning;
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
      [] {
        timeline::Note("start: driver preloaded");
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
