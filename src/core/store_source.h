#pragma once
// Where a module of a lower layer finds its store of the profile in use: the
// application points the source at the profile's; without that, the source
// gives a store of its own.

#include <functional>
#include <utility>

template <typename T>
class StoreSource {
 public:
  // The run's one source of that kind of store, made at its first use.
  static StoreSource& Shared() {
    static StoreSource source;
    return source;
  }

  void Use(std::function<T&()> store) { store_ = std::move(store); }
  T& Get() { return store_ ? store_() : own_; }

 private:
  std::function<T&()> store_;
  T own_{};
};
