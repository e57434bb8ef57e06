#include "toolbar/toolbar_layout.h"

#include <algorithm>

#include "core/text.h"
#include "toolbar/toolbar_config.h"

namespace ToolbarLayout {

namespace {

constexpr int kMargin = 10;
constexpr int kGap = 8;
constexpr int kOne = 32;
constexpr int kPair = 78;
constexpr int kRightCapsule = 110;
constexpr int kAddrMin = 260;   // the address text's least room
constexpr int kCapsuleTool = 30;
constexpr int kOverflowRoom = 40;
constexpr int kMaxPasses = 40;

bool IsAddr(const std::string& kind) { return Text::EqualsNoCase(kind, "addr"); }

int Room(const std::string& kind) { return ToolbarConfig::IsPair(kind) ? kPair : kOne; }

// Places the shown items of one group from x on; x ends after the last one.
void PlaceGroup(const std::vector<std::string>& items, const std::vector<bool>& shown, std::size_t from,
                std::size_t to, int x, Result& out) {
  for (std::size_t i = from; i < to; ++i) {
    if (!shown[i]) continue;
    const std::vector<std::string> ids = ToolsOf(items[i]);
    if (ids.size() == 2) {
      out.cap_l.push_back(x);
      out.cap_w.push_back(kPair);
      out.div_x.push_back(x + 39);
      out.tools.push_back({ids[0], x + 3, 34});
      out.tools.push_back({ids[1], x + 41, 34});
      x += kPair + kGap;
    } else {
      out.cap_l.push_back(x);
      out.cap_w.push_back(kOne);
      if (!ids.empty()) out.tools.push_back({ids[0], x, kOne});
      x += kOne + kGap;
    }
  }
}

}  // namespace

std::vector<std::string> ToolsOf(const std::string& kind) {
  const std::string k = Text::Lower(kind);
  if (k == "nav") return {"back", "forward"};
  if (k == "zoom") return {"zoomout", "zoomin"};
  if (k == "addr") return {};
  return {k};
}

Result Compute(const Input& in) {
  Result out;
  const std::vector<std::string>& items = in.items;
  const int w = in.width;
  std::size_t a = items.size();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (IsAddr(items[i])) {
      a = i;
      break;
    }
  std::vector<bool> shown(items.size(), true);
  const int n = in.key_on ? 3 : 2;

  // Take items out, the right group's last first, until the row fits.
  int k = 0;
  int left_sum = 0;
  int right_sum = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    left_sum = 0;
    right_sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!shown[i] || i == a) continue;
      (i < a ? left_sum : right_sum) += Room(items[i]) + kGap;
    }
    int needed = kMargin + left_sum + kAddrMin + kCapsuleTool * n + kMargin + kGap + kRightCapsule + right_sum;
    if (in.reader_vis) needed += kCapsuleTool;
    if (k >= 1) needed += kOverflowRoom;
    if (needed <= w) break;
    std::size_t last = items.size();
    for (std::size_t i = items.size(); i-- > 0;)
      if (shown[i] && !IsAddr(items[i])) {
        last = i;
        break;
      }
    if (last == items.size()) break;
    shown[last] = false;
    out.hidden.insert(out.hidden.begin(), items[last]);
    ++k;
  }

  // Left group.
  int x = kMargin;
  for (std::size_t i = 0; i < a && i < items.size(); ++i)
    if (shown[i]) x += Room(items[i]) + kGap;
  PlaceGroup(items, shown, 0, std::min(a, items.size()), kMargin, out);

  // Right-hand capsule and overflow button.
  out.cap_l.push_back(w - 120);
  out.cap_w.push_back(kRightCapsule);
  out.tools.push_back({"favhub", w - 116, 34});
  out.tools.push_back({"download", w - 82, 34});
  out.tools.push_back({"more", w - 48, 34});
  int r = w - 128;
  if (k >= 1) {
    out.cap_l.push_back(w - 160);
    out.cap_w.push_back(kOne);
    out.tools.push_back({"overflow", w - 160, kOne});
    r = w - 168;
  }

  // Right group, ending 8 points before the overflow button or the right capsule.
  bool any_right = false;
  for (std::size_t i = a + 1; i < items.size(); ++i) any_right = any_right || shown[i];
  if (any_right) {
    PlaceGroup(items, shown, a + 1, items.size(), r - right_sum + kGap, out);
    r -= right_sum;
  }

  // The address capsule and its tools.
  out.addr_l = x;
  out.addr_w = std::max(120, r - x);
  out.security_left = x + 7;
  const int g = r - 4 - kCapsuleTool * n;
  int d = g;
  if (in.key_on) {
    out.tools.push_back({"key", g, kCapsuleTool});
    d = g + kCapsuleTool;
  }
  out.tools.push_back({"reload", d, kCapsuleTool});
  out.tools.push_back({"star", d + kCapsuleTool, kCapsuleTool});
  int t = x + 38;
  if (in.reader_vis) {
    out.tools.push_back({"reader", x + 36, kCapsuleTool});
    t = x + 66;
  }
  out.field_left = t;
  out.field_width = std::max(60, g - 4 - t);
  return out;
}

}  // namespace ToolbarLayout
