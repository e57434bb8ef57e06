#pragma once
// What a main window keeps between a typed text and its load: the one
// address waiting to load (a second text within 10 ms replaces it). The load
// itself is the tab's (tab/tab_navigation.h).

#include <string>

#include "platform/loop.h"

class WindowNavigation {
 public:
  class Host {
   public:
    virtual ~Host() = default;
    // The waiting address is due: the window loads what TakePending gives.
    virtual void PendingDue() = 0;
  };

  static constexpr int kDeferMs = 10;

  explicit WindowNavigation(Host& host) : host_(host) {}
  WindowNavigation(const WindowNavigation&) = delete;
  WindowNavigation& operator=(const WindowNavigation&) = delete;

  // url is due kDeferMs from now unless another comes first; guessed when its
  // "https://" was only a guess.
  void Defer(const std::string& url, bool guessed);
  struct Pending {
    std::string url;  // "" for none
    bool guessed = false;
  };
  // The waiting address, taken: none waits afterwards.
  Pending TakePending();
  const std::string& PendingURL() const { return pending_.url; }

 private:
  Host& host_;
  Pending pending_;
  platform::OneShotTimer pending_timer_;
};
