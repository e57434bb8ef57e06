/*
 * Forwards a tab's questions to the window at each call and keeps no answer of its own.
 */
#pragma once
// The main window as its tabs ask it (tab/tab_place.h).

#include "tab/tab_place.h"
#include "window/main_window.h"

// Nested, so it may use the window's private members.
class MainWindow::Place final : public TabPlace {
 public:
  explicit Place(MainWindow& window) : w_(window) {}
  bool PrivateWindow() const override { return w_.IsPrivate; }
  bool IsClosing() const override { return w_.WindowClosed; }
  BrowserTab* CurrentTab() override { return w_.CurrentTab(); }
  bool TabVisible(BrowserTab& tab) override { return w_.NotifTabVisible(&tab); }
  bool AllowDownloadBurst() override { return w_.AllowDownloadBurst(); }
  platform::Window* DialogParent() override { return &w_; }

 private:
  // Not owned: the window must outlive this object.
  MainWindow& w_;
};
