#pragma once
// A window's end of the preferences made ahead: once the window's page has
// come and the program is calm, a preferences window is made unshown beside
// the window's ready start page (in its web process), so that the window's
// command only shows it. One for the whole program (PrefsPage::Ahead), made
// by the first window to be calm; it goes with that window, when memory runs
// low, or when it no longer holds what a fresh one would show.

#include <cstdint>
#include <memory>
#include <string>

#include "pages/calm_wait.h"
#include "platform/cpu_use.h"
#include "platform/loop.h"

class FavoritesStore;
namespace platform {
class LowMemoryWatch;
class WebView;
class Window;
}  // namespace platform

class PrefsAheadHost {
 public:
  virtual ~PrefsAheadHost() = default;
  // Whether the window keeps pages made ahead at all (an open ordinary window).
  virtual bool KeepsPageReady() = 0;
  // Whether the page the window shows, or the ready start page beside which they are made, is
  // still on its way: never calm meanwhile.
  virtual bool ShownPageLoading() = 0;
  virtual std::int64_t ProgramCpuMs() { return platform::ProgramCpuMs(); }
  // The loaded view of the ready start page whose web process it shares; null while there is none.
  virtual const platform::WebView* Share() = 0;
  // Whether that view is made and on its way.
  virtual bool ShareComing() = 0;
  // The address the window's page shows for "use the current page"; "" for none.
  virtual std::string CurrentPageURL() = 0;
  virtual FavoritesStore& Favorites() = 0;
  // The shown window its view waits in, out of sight, and where.
  virtual platform::Window& ParkIn() = 0;
  virtual int ParkX() = 0;
};

class PrefsAhead {
 public:
  explicit PrefsAhead(PrefsAheadHost& host);
  ~PrefsAhead();
  // After the window's page has come.
  void PrepareOnceCalm();
  // After a shown preferences window closed: a moment later, calm or not, as the
  // showing's first drawing can keep the web process busy for seconds.
  void PrepareLater();
  // The window's command: the preferences shown, brought forward, or the one
  // made ahead shown when current (a window that keeps no pages ready, a
  // private one, never takes it), else a new one.
  void Show();
  // The window closes: its one goes.
  void Drop();
  // Memory runs low, or the window is out of use: its one goes, made again by Resume.
  void Release();
  // The window is in use again.
  void Resume();

 private:
  void Make();

  PrefsAheadHost& host_;
  CalmWait calm_;
  platform::OneShotTimer later_;
  int tries_ = 0;
  bool released_ = false;
  std::unique_ptr<platform::LowMemoryWatch> low_memory_;
};
