#include "platform/text_fit.h"

#include <algorithm>
#include <vector>

namespace platform {

std::string FitText(const Graphics& g, const std::string& text, double max_width) {
  constexpr std::size_t kLongestMeasured = 4096;
  if (text.size() <= kLongestMeasured && g.TextWidth(text) <= max_width) return text;
  // The ends of the heads of one, two, ... characters. A longer head is never
  // narrower, so the longest one that fits with "…" is found by halving; the
  // first character stays whatever its width.
  std::vector<std::size_t> ends;
  const std::size_t limit = std::min(text.size(), kLongestMeasured);
  for (std::size_t i = 1; i <= limit; ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
  if (ends.empty()) return "\u2026";
  std::size_t lo = 0, hi = ends.size() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (g.TextWidth(text.substr(0, ends[mid]) + "\u2026") <= max_width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return text.substr(0, ends[lo]) + "\u2026";
}

}  // namespace platform
