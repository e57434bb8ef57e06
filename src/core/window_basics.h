#pragma once
// What many parts of a main window ask of it alike (toolbar, address field,
// favorites, login cards, tab strip, tab overview, split view, find and PDF
// bars, page questions, the own pages' commands): whether it is closing or
// private, its content area and a few of its operations. Each part takes it
// next to its own host; the window is one.

#include <string>

#include "platform/geometry.h"

class BrowserTab;

class WindowBasics {
 public:
  // The closing guard: once true, late work and picks do nothing.
  virtual bool IsClosing() const = 0;
  // A private window keeps no history and saves no login.
  virtual bool PrivateWindow() const = 0;
  // The key window: the one with the keyboard focus.
  virtual bool WindowIsKey() const = 0;
  // The content area's size and the top of the web content in it.
  virtual platform::Size ContentSize() const = 0;
  virtual int ContentTop() const = 0;
  // The title the strip and the window show for a tab.
  virtual std::string TabTitle(const BrowserTab* tab) const = 0;

  // Opens a typed text or an address in the current tab.
  virtual void NavigateTo(const std::string& text) = 0;
  // Opens url in a new current tab, the new-tab page for "".
  virtual void NewTab(const std::string& url) = 0;
  // Selects or closes a tab as the user does.
  virtual void SelectTab(int index) = 0;
  virtual void CloseTab(int index) = 0;
  // Runs a command tag on the window; false when nothing takes it.
  virtual bool HandleMenu(const std::string& tag) = 0;
  // Brings the chrome into line with the current tab.
  virtual void RefreshUI() = 0;
  // Lays the window out again: chrome band, bars and the tabs' views.
  virtual void LayoutTabs() = 0;

 protected:
  ~WindowBasics() = default;
};
