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
  // ---- split view ----
  BrowserTab* SplitA = nullptr;
  BrowserTab* SplitB = nullptr;
  int SplitDir = 0;  // 1 entering, -1 leaving
  SplitDivider* SplitDiv = nullptr;
  double SplitFrac = 0.5;
  SplitHeader* SplitHead = nullptr;
  int SplitKeep = 0;
  double SplitProg = 0;
  std::int64_t SplitStart = 0;
};
