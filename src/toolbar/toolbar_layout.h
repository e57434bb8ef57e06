#pragma once
// Where the toolbar row puts its tools: the configured items left and right of
// the address capsule, the fixed right-hand capsule, the overflow button when
// items had to go for lack of room, and the tools inside the address capsule.
// Plain arithmetic in window points; the toolbar applies the result to its
// controls.

#include <string>
#include <vector>

namespace ToolbarLayout {

struct Input {
  int width = 0;                   // the window's content width
  std::vector<std::string> items;  // the configured list, with "addr"
  bool key_on = false;             // the password key shows in the capsule
  bool reader_vis = false;         // the reader tool shows in the capsule
};

struct Placed {
  std::string id;  // the tool id of the control
  int left = 0;
  int width = 0;
};

struct Result {
  std::vector<int> cap_l;            // every tool capsule's left edge, in placing order
  std::vector<int> cap_w;            // and its width: 32, 78 for a pair, 110 on the right
  std::vector<int> div_x;            // the divider inside each pair
  std::vector<std::string> hidden;   // kinds taken out, in list order
  int addr_l = 0;
  int addr_w = 0;
  int security_left = 0;
  int field_left = 0;                // the address field and display
  int field_width = 0;
  std::vector<Placed> tools;         // every control shown, with its place
};

// Tools stand at this top with this height; capsules one point higher and two taller.
constexpr int kToolTop = 45;
constexpr int kToolHeight = 30;
constexpr int kCapsuleTop = 44;
constexpr int kCapsuleHeight = 32;

Result Compute(const Input& in);

// The tool ids behind a configurable kind: two for a pair, none for "addr".
std::vector<std::string> ToolsOf(const std::string& kind);

}  // namespace ToolbarLayout
