#pragma once
// A start page made ahead in a view kept out of sight, which the window's next
// new tab takes as it is: a window that has shown one start page keeps one ready.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/loop.h"

class BrowserTab;

// What the ready page needs of its window.
class ReadyStartPageHost {
 public:
  virtual ~ReadyStartPageHost() = default;
  // Whether the window keeps a page ready at all (an open ordinary window).
  virtual bool KeepsStartPageReady() = 0;
  // From now on new tabs also start in a web process made beforehand.
  virtual void KeepSpareProcess() = 0;
  // A tab set up as the window's, in no list and belonging to no window, its
  // view in the window but out of sight, where its page renders paused.
  virtual std::unique_ptr<BrowserTab> MakeParkedTab() = 0;
  // Writes the start page; its address, "" when it could not be written.
  virtual std::string WriteStartPage() = 0;
  // Changes with each write that changed the page.
  virtual std::uint64_t StartPageVersion() = 0;
  virtual void LoadParked(BrowserTab& tab, const std::string& url) = 0;
  // The tab leaves its place out of sight and its page runs as a shown one.
  virtual void Unpark(BrowserTab& tab) = 0;
};

class ReadyStartPage {
 public:
  explicit ReadyStartPage(ReadyStartPageHost& host);
  ~ReadyStartPage();
  // After the page just shown has had its first paint.
  void PrepareLater();
  // A visit changes the recent pages and the tiles: the ready page follows, out of sight.
  void RefreshLater();
  // The ready tab when its page is still the one a new tab would show, else null.
  std::unique_ptr<BrowserTab> Take();
  // Whether tab is the one last taken, until asked once: its page needs no load.
  bool TakenIs(const BrowserTab* tab);
  void Drop();
  BrowserTab* Ready() const { return tab_.get(); }

 private:
  void Make();
  void Refresh();

  ReadyStartPageHost& host_;
  std::unique_ptr<BrowserTab> tab_;   // out of sight, in no list, owned by no window until taken
  std::uint64_t page_ = 0;            // the page's version it loaded
  const BrowserTab* taken_ = nullptr;
  // Apart: a refresh pending when the ready page goes must not hold back the next one.
  platform::OneShotTimer make_timer_;
  platform::OneShotTimer refresh_timer_;
};
