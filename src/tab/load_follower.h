#pragma once
// What follows a window's finished loads besides its tab list: the login
// watch looks at each page now and arms its own later looks. The tab list's
// rules hand every finished load to the one their window gives them.

class TabState;

class LoadFollower {
 public:
  // A page finished loading in this tab.
  virtual void PageLoaded(TabState& tab) = 0;

 protected:
  ~LoadFollower() = default;
};
