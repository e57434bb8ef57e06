#pragma once
// One of the window's pages (the start page, history, bookmarks, notes) made
// ahead in a view kept out of sight, which the window's next tab for that page
// takes as it is: a window that has shown one keeps one ready. It is taken only
// while it holds what a fresh tab would show; else it goes and the tab loads
// the page as usual.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pages/calm_wait.h"
#include "platform/cpu_use.h"
#include "platform/loop.h"

class BrowserTab;

// What a ready page needs of its window, for one page.
class ReadyPageHost {
 public:
  virtual ~ReadyPageHost() = default;
  // Whether the window keeps a page ready at all (an open ordinary window).
  virtual bool KeepsPageReady() = 0;
  // From now on new tabs also start in a web process made beforehand.
  virtual void KeepSpareProcess() {}
  // The spare web process of KeepSpareProcess begins now, ahead of the page; up runs once it has
  // started (never when it goes before).
  virtual void BeginSpareProcess(std::function<void()> up) { (void)up; }
  // Whether PrepareOnceCalm makes the page in the spare process begun at the window's page's load as
  // soon as that process has started and that page has drawn, not once the program is calm: a page
  // whose first layout in a fresh process takes long, which a new tab soon after a start would wait for.
  virtual bool MadeOncePageDrawn() { return false; }
  // A tab set up as the window's, in no list and belonging to no window, its
  // view in the window but out of sight, where its page renders paused.
  virtual std::unique_ptr<BrowserTab> MakeParkedTab() = 0;
  // Writes the page as a tab would show it now; ready: the address the ready
  // page loaded, "" before it is made. Its address, "" when it could not be written.
  virtual std::string WritePage(const std::string& ready) = 0;
  // Changes with each write that changed the page (or what it shows of the day).
  virtual std::uint64_t PageVersion(const std::string& url) = 0;
  // What a tab on the page is titled before the page names itself.
  virtual std::string PageTitle() = 0;
  virtual void LoadParked(BrowserTab& tab, const std::string& url) = 0;
  // The tab leaves its place out of sight and its page runs as a shown one.
  virtual void Unpark(BrowserTab& tab) = 0;
  // Tells the page the tab holds its newer data by a message, without a load; false when only a
  // load can show what changed.
  virtual bool Update(BrowserTab& tab) { (void)tab; return false; }
  // The ready page at url goes without being shown.
  virtual void Dropped(const std::string& url) { (void)url; }
  // Whether the page the window shows is still loading.
  virtual bool ShownPageLoading() { return false; }
  // Whether the page the window shows has had its first pixels on the screen.
  virtual bool ShownPageDrawn() { return true; }
  // Processor time used so far by the program and its web processes.
  virtual std::int64_t ProgramCpuMs() { return platform::ProgramCpuMs(); }
  // How long PrepareOnceCalm waits at most for calm once the shown page is no longer loading.
  virtual int CalmAtMostMs() { return CalmWait::kAtMostMs; }
  // Whether the page, waiting undrawn, is shown from a picture of it once taken, until it has drawn:
  // one that must show at once (a first drawing takes a while). The picture follows the page: after
  // each load and change.
  virtual bool ShownFromPicture() { return false; }
  // Whether the picture is taken again after each minute too, for what the page shows of the time.
  virtual bool ShowsTheTime() { return false; }
};

class ReadyPage {
 public:
  explicit ReadyPage(ReadyPageHost& host);
  ~ReadyPage();
  // After the window has shown the page.
  void PrepareLater();
  // While the window's page comes: made once that page has loaded and the
  // program and its web processes have been all but idle for a moment (the page
  // drawn), so that it never competes with it; at the latest a few seconds after
  // the load. The process it starts in is begun at the load (MadeOncePageDrawn:
  // made there once started and that page drawn). PrepareLater, once the window
  // shows the page, takes over.
  void PrepareOnceCalm();
  // What the page shows may have changed (a visit, a favorite, a note): the ready page follows, out of sight.
  void RefreshLater();
  // The ready tab, titled, when its page is still the one a fresh tab would show, else null; one
  // on its way is made now.
  std::unique_ptr<BrowserTab> Take();
  // Whether tab is the one last taken, until asked once: its page needs no load.
  bool TakenIs(const BrowserTab* tab);
  void Drop();
  // Memory runs low: the page goes, made again by Resume when it was ready or on its way.
  void Release();
  // The window is in use again.
  void Resume();
  BrowserTab* Ready() const { return tab_.get(); }
  // The address the ready page loaded last (that of the tab last taken, after a take).
  const std::string& URL() const { return url_; }

 private:
  void Make();
  // MadeOncePageDrawn's, its process started.
  void MakeOncePageDrawn();
  void Refresh();
  void Leave();
  // The picture of the page, taken once its load is over (ShownFromPicture).
  void PictureSoon();
  void TakePicture();

  ReadyPageHost& host_;
  std::unique_ptr<BrowserTab> tab_;   // out of sight, in no list, owned by no window until taken
  std::string url_;                   // the address it loaded
  std::uint64_t page_ = 0;            // the page's version it loaded
  const BrowserTab* taken_ = nullptr;
  bool released_ = false;
  // Apart: a refresh pending when the ready page goes must not hold back the next one.
  platform::OneShotTimer make_timer_;
  CalmWait calm_{[this] { return host_.ShownPageLoading(); }, [this] { return host_.ProgramCpuMs(); }};
  platform::OneShotTimer refresh_timer_;
  platform::OneShotTimer picture_timer_;
  platform::OneShotTimer drawn_timer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for the spare process's word
};
