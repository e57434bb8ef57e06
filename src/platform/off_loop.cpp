#include "platform/off_loop.h"

#include <gio/gio.h>

#include <exception>
#include <memory>

#include "platform/guard.h"

namespace platform {
namespace {

struct Job {
  std::function<void()> work;
  std::function<void()> done;
  std::exception_ptr failure;  // what work threw, reported on the main loop
};

void Work(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  try {
    job->work();
  } catch (...) {
    job->failure = std::current_exception();
  }
  g_task_return_boolean(task, TRUE);
}

// GTask calls back in the main context that was current when it was made.
void Done(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
  if (job->failure) {
    Guard("worker", [job] { std::rethrow_exception(job->failure); });
    return;
  }
  Guard("worker answer", job->done);
}

}  // namespace

void RunOffLoop(std::function<void()> work, std::function<void()> done) {
  GTask* task = g_task_new(nullptr, nullptr, &Done, nullptr);
  g_task_set_task_data(task, new Job{std::move(work), std::move(done)},
                       [](gpointer data) { delete static_cast<Job*>(data); });
  g_task_run_in_thread(task, &Work);
  g_object_unref(task);
}

void WaitOffLoop(std::function<void()> work) {
  struct Wait {
    std::function<void()> work;
    std::exception_ptr failure;
    bool over = false;
  };
  auto wait = std::make_shared<Wait>();
  wait->work = std::move(work);
  RunOffLoop(
      [wait] {
        try {
          wait->work();
        } catch (...) {
          wait->failure = std::current_exception();
        }
      },
      [wait] { wait->over = true; });
  while (!wait->over) g_main_context_iteration(nullptr, TRUE);
  if (wait->failure) std::rethrow_exception(wait->failure);
}

void OnNextTurn(std::function<void()> fn) {
  auto* held = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        Guard("next turn", *static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace platform
