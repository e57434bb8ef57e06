#pragma once
// The page commands a window has taken from its pages and not yet run,
// oldest first. Each one runs on a turn of the loop of its own 1 ms after it
// came, never inside the web view's navigation decision, and in the order
// the pages sent them. A page that floods its window loses what comes past
// kMaxQueued.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class CommandQueue {
 public:
  static constexpr std::size_t kMaxQueued = 256;
  static constexpr int kDelayMs = 1;

  struct Entry {
    std::string url;
    // Where the command came from (a tab), compared only; null for none.
    const void* origin = nullptr;
  };
  using Runner = std::function<void(const Entry&)>;

  explicit CommandQueue(Runner run);
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // Appends a command and schedules one run.
  void Push(std::string url, const void* origin = nullptr);
  // The origin is gone: its waiting commands keep their place without it.
  void Forget(const void* origin);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }

 private:
  void RunOldest();

  Runner run_;
  std::deque<Entry> entries_;
  std::shared_ptr<CommandQueue*> life_ = std::make_shared<CommandQueue*>(this);
};
