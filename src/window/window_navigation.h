#pragma once
// What a main window keeps between a typed text and its load: the one
// address waiting to load (a second text within 10 ms replaces it), the
// watchdog of the last load it started, and the bare-domain check and race.
// Tabs are only compared, never used: the host answers for them.

#include <cstdint>
#include <string>

#include "platform/loop.h"
#include "tab/www_race.h"

class WindowNavigation {
 public:
  class Host : public WwwRace::Host {
   public:
    // The waiting address is due: the window loads what TakePending gives.
    virtual void PendingDue() = 0;
    // The watched load of url began no document in time and still loads.
    virtual void LoadStalled(const void* tab, const std::string& url) = 0;
  };

  static constexpr int kDeferMs = 10;
  static constexpr int kWatchMs = 8000;

  explicit WindowNavigation(Host& host) : host_(host), race_(host) {}
  WindowNavigation(const WindowNavigation&) = delete;
  WindowNavigation& operator=(const WindowNavigation&) = delete;

  // ---- the waiting address ----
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

  // ---- the watchdog ----
  // Watches the load of url that began with begin_count documents in the tab;
  // a new watch restarts the wait, so a load is judged kWatchMs after it started.
  void Watch(const void* tab, const std::string& url, std::int64_t begin_count);
  // The watchdog lets go of the tab (the user stopped its load, it left).
  void Unwatch(const void* tab);
  void UnwatchAll() { watch_tab_ = nullptr; }
  const void* WatchedTab() const { return watch_tab_; }
  // kWatchMs after the last watch: a load that ended (an answer saved as a
  // download, a stop) or began a document is let be.
  void CheckWatch();

  // ---- the bare-domain check and race ----
  WwwRace& Race() { return race_; }
  const WwwRace& Race() const { return race_; }

 private:
  Host& host_;
  Pending pending_;
  platform::OneShotTimer pending_timer_;
  const void* watch_tab_ = nullptr;
  std::string watch_url_;
  std::int64_t watch_begin_ = 0;
  platform::OneShotTimer watch_timer_;
  WwwRace race_;
};
