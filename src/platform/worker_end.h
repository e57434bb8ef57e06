#pragma once
// The end of work handed to a worker, which the loop may have to wait for
// when it needs the result sooner than the worker hands it over.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

class WorkerEnd {
 public:
  // Runs the work, then tells its end; also when it throws, so that a wait
  // never lasts forever.
  void Run(const std::function<void()>& work) {
    struct Told {
      WorkerEnd& end;
      ~Told() {
        std::lock_guard<std::mutex> hold(end.lock_);
        end.ended_ = true;
        end.ended_cv_.notify_all();
      }
    } told{*this};
    work();
  }
  // Until the work has ended.
  void Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    ended_cv_.wait(hold, [this] { return ended_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable ended_cv_;
  bool ended_ = false;
};

}  // namespace platform
