#pragma once
// The state a main window keeps, declared once for every part of the program
// that works on the window: its kind and life, its tabs and strip, split view
// and overview, toolbar, PDF and find bars, address field, favorites bar,
// cards, menus and appearance. Everything starts as 0, false, empty or
// null unless a default is given. (The bare-domain check and race keep their
// own state in the window's WwwRace.)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/menu.h"

class BrowserTab;
class SplitDivider;
class SplitHeader;
class TabOverviewView;

struct MainWindowFields {
  // ---- kind and life ----
  bool IsPrivate = false;
  bool PrivateFailed = false;   // the "private browsing unavailable" alert was shown
  bool PrivateClosing = false;  // the closing veil started: the next close request goes through
  std::string AppModeID;        // the web app shown; empty in browser and private windows
  std::string AppModeName;      // its name, also the window title
  bool WindowClosed = false;    // the closing guard: once set, guarded work does nothing

  // ---- tabs and tab strip ----
  int CurrentIndex = -1;
  std::vector<std::string> ClosedURLs;  // last closed last
  int TabFirst = 0;                     // first unpinned tab shown when the strip overflows
  double TabWheelAcc = 0;
  double TabLevel = 1.0;  // hover-fade level of the strip part under the mouse
  std::string TabHoverPart;
  int TabDragIndex = -1;
  bool TabDragActive = false;
  int TabDragStartX = 0;
  int TabDragStartY = 0;
  int TabDragOffset = 0;
  int TabDragX = 0;
  std::int64_t LastBlankClick = 0;  // monotonic micros
  bool SpinRunning = false;
  std::int64_t LastSessionSave = 0;  // monotonic micros

  // ---- tab overview ----
  TabOverviewView* OverviewView = nullptr;
  bool OverviewKeep = false;
  TabOverviewView* OverviewFading = nullptr;

  // ---- navigation watch ----
  std::string PendingURL;
  BrowserTab* WatchTab = nullptr;
  std::string WatchURL;
  std::int64_t WatchBeginCount = 0;

  // ---- bookmarks page ----
  int BookmarkStartRename = -1;

  // ---- own pages and page commands ----
  std::string NewTabURL;                // the new-tab page this window wrote last
  BrowserTab* PendingFavTab = nullptr;  // the tab of the command that runs or ran last

  // ---- downloads ----
  std::vector<std::int64_t> DlBurst;  // monotonic micros of recent downloads

  // ---- menus and developer tools ----
  platform::Menu* WinBarMenu = nullptr;
  platform::Menu* FavBarMenu = nullptr;
  platform::MenuItem* FavBarMenuItem = nullptr;
  platform::MenuItem* FavToggleItem = nullptr;
  platform::Menu* HistBarMenu = nullptr;
  platform::MenuItem* SplitMenuItem = nullptr;
  platform::MenuItem* ReadMenuItem = nullptr;
  platform::Menu* DevMenu = nullptr;
  platform::Menu* RwdBarMenu = nullptr;
  platform::Menu* UABarMenu = nullptr;
  std::string ResponsiveKey = "off";
  int ResponsiveW = 0;
  int ResponsiveH = 0;
  int PageCounter = 0;

  // ---- appearance and private veil ----
  bool GlassOn = false;
  void* GlassViewPtr = nullptr;
  bool TitleBarApplied = false;
  std::string PVMode;  // "on" opening, "off" closing
  std::int64_t PVStart = 0;
  double PVProgress = 0;
  bool PVRunning = false;

  // ---- page notifications ----
  bool mNotifBusy = false;
  int mNotifCursor = 0;
};
