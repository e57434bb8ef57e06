#pragma once
// A window's tabs as script data for the tab search page: one object literal
// per tab in strip order, joined by "," without brackets, spaces or line
// breaks: {w:<window>,i:<index>,t:<title>,u:<address>,p:<pinned 1/0>,
// c:<current 1/0>,ic:<site icon data address>}. The page sends w and i back
// to name a tab.

#include <string>

#include "tabs/tab_host.h"

namespace TabListJS {

// "" for a window without tabs.
std::string Piece(TabHost& window, int window_number);

}  // namespace TabListJS
