/*
 * Maps a group's colour number to a fixed RGB value through one stateless switch.
 */
#include "tab/tab_group_colors.h"

namespace TabGroups {

platform::Color ColorFor(int number) {
  switch (number) {
    case 1: return platform::Color::Hex(0x0A84FF);
    case 2: return platform::Color::Hex(0xFF453A);
    case 3: return platform::Color::Hex(0xFF9F0A);
    case 4: return platform::Color::Hex(0xE5B800);
    case 5: return platform::Color::Hex(0x30B955);
    case 6: return platform::Color::Hex(0xBF5AF2);
    case 7: return platform::Color::Hex(0xFF375F);
    // Colour 8 has no case of its own and lands here, as does the 0 that LeaveGroup sets.
    default: return platform::Color::Hex(0x8E8E93);
  }
}

}  // namespace TabGroups
