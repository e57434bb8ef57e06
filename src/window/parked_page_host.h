#pragma once
// What every page a window makes ahead (its start page, history, bookmarks,
// notes) asks of it alike: whether it keeps pages ready at all, and how a
// parked tab loads and comes back into sight. Each page's host adds its own.

#include <string>

#include "pages/ready_page.h"

class MainWindow;

class ParkedPageHost : public ReadyPageHost {
 public:
  explicit ParkedPageHost(MainWindow& w) : w_(w) {}
  bool KeepsPageReady() override;
  void LoadParked(BrowserTab& tab, const std::string& url) override;
  void Unpark(BrowserTab& tab) override;

 protected:
  MainWindow& w_;
};
