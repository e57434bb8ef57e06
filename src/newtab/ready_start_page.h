#pragma once
// A start page made ahead in a hidden view, which the window's next new tab
// takes as it is: a window that has shown one start page keeps one ready.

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
  // A tab set up as the window's, in no list and belonging to no window.
  virtual std::unique_ptr<BrowserTab> MakeHiddenTab() = 0;
  // Writes the start page; its address, "" when it could not be written.
  virtual std::string WriteStartPage() = 0;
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

  ReadyStartPageHost& host_;
  std::unique_ptr<BrowserTab> tab_;   // hidden, in no list, owned by no window until taken
  std::uint64_t page_ = 0;            // the page's generation it loaded
  const BrowserTab* taken_ = nullptr;
  platform::OneShotTimer timer_;
};
