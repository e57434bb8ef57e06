#pragma once
// What a press, a drag, a wheel turn and a pick in the all-tabs menu mean on
// the tab strip, as pure rules over its geometry; the strip carries them out.

#include <cstdint>
#include <string>

#include "tabs/tab_strip_geometry.h"

namespace TabStripMouse {

enum class PressKind {
  Overview,    // open the tab overview
  ScrollBack,  // left arrow: scroll back by step
  ScrollOn,    // right arrow: scroll on by step
  List,        // list button: the all-tabs menu
  TabMenu,     // contextual click on a tab: its menu
  Close,       // the close zone of a tab, or the middle button on a tab
  Select,      // a tab's body: select it and arm a drag
  Plus,        // a new tab
  Blank,       // empty strip: move or zoom the window
};

struct Press {
  PressKind kind = PressKind::Blank;
  int index = -1;  // the tab, for TabMenu, Close and Select
  int step = 0;    // tabs to scroll, for the arrows
};

// The mouse buttons a press tells apart.
enum class Button { Primary, Middle, Contextual };

// The first rule that holds for a press at x (y is not looked at).
Press PressAt(const TabStripGeometry& strip, int x, Button button);

// A held tab starts to drag once the pointer went this far, as |dx| + |dy|.
constexpr int kDragThreshold = 6;
bool DragStarts(int dx, int dy);
// A dragged tab reorders while the pointer's y lies in this band around the strip.
bool Reorders(int y, int height);
// A dragged tab released here leaves the strip for another window.
bool TearsOff(int x, int y, int width, int height);

// Two presses on empty strip closer than this zoom the window.
constexpr std::int64_t kDoublePressMicros = 400000;
// last is the time of the previous press that started a window move, 0 for none.
bool IsDoublePress(std::int64_t now, std::int64_t last);

// One wheel event: the dominant axis (a tie takes the vertical one) is added
// to the travel; a travel of 1 or more either way scrolls one tab that way
// and starts again from 0.
struct WheelResult {
  double travel = 0;
  int scroll = 0;  // -1, 0 or +1 tab
};
WheelResult WheelTurn(double travel, int delta_x, int delta_y);

// A tab's caption in the all-tabs menu: its title cut to 56 characters and
// "…", after the group name and " · " when it is in a group.
std::string ListCaption(const std::string& title, const std::string& group);
// The tag of a tab's item, and the index read back from a chosen tag (-1 for another tag).
std::string ListTag(int index);
int ListIndexOf(const std::string& tag);

}  // namespace TabStripMouse
