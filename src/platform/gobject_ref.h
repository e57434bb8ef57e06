#pragma once
// Small RAII holders for GObjects and signal connections. Platform-internal:
// only src/platform/*.cpp include this header.

#include <glib-object.h>

#include <list>
#include <utility>

namespace platform {

// Holds one strong reference to a GObject.
template <class T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller already owns (a "transfer full" result).
  static GRef Adopt(T* object) {
    GRef r;
    r.object_ = object;
    return r;
  }
  // Adds a reference of our own; a floating reference is sunk.
  static GRef Retain(T* object) {
    GRef r;
    if (object) r.object_ = reinterpret_cast<T*>(g_object_ref_sink(G_OBJECT(object)));
    return r;
  }
  ~GRef() { Reset(); }
  GRef(const GRef& other) : object_(other.object_) {
    if (object_) g_object_ref(G_OBJECT(object_));
  }
  GRef& operator=(const GRef& other) {
    if (this != &other) {
      GRef copy(other);
      std::swap(object_, copy.object_);
    }
    return *this;
  }
  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  void Reset() {
    if (T* o = std::exchange(object_, nullptr)) g_object_unref(G_OBJECT(o));
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Signal connections that are all disconnected together (on destruction at
// the latest), so that no handler runs into a freed C++ object.
class SignalSet {
 public:
  SignalSet() = default;
  ~SignalSet() { DisconnectAll(); }
  SignalSet(const SignalSet&) = delete;
  SignalSet& operator=(const SignalSet&) = delete;

  void Connect(gpointer instance, const char* signal, GCallback handler, gpointer data,
               GConnectFlags flags = GConnectFlags(0)) {
    gulong id = g_signal_connect_data(instance, signal, handler, data, nullptr, flags);
    // A weak pointer lets us skip objects that are already finalised.
    GObject* object = G_OBJECT(instance);
    entries_.push_back({object, id});
    g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&entries_.back().object));
  }

  void DisconnectAll() {
    for (auto& e : entries_) {
      if (!e.object) continue;
      if (g_signal_handler_is_connected(e.object, e.id)) g_signal_handler_disconnect(e.object, e.id);
      g_object_remove_weak_pointer(e.object, reinterpret_cast<gpointer*>(&e.object));
    }
    entries_.clear();
  }

 private:
  struct Entry {
    GObject* object;
    gulong id;
  };
  std::list<Entry> entries_;  // stable addresses for the weak pointers
};

}  // namespace platform
