#include "core/page_slots.h"

#include <algorithm>

namespace PageSlots {

std::string Fill(const std::string& page, const std::vector<std::pair<std::string, std::string>>& slots) {
  struct Place {
    std::size_t at, length;
    const std::string* value;
  };
  std::vector<Place> places;
  for (const auto& [marker, value] : slots) {
    const std::size_t at = page.find(marker);
    if (at != std::string::npos) places.push_back({at, marker.size(), &value});
  }
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.at < b.at; });
  std::string out;
  std::size_t from = 0;
  for (const Place& p : places) {
    if (p.at < from) continue;  // markers that overlap: the first one wins
    out.append(page, from, p.at - from);
    out += *p.value;
    from = p.at + p.length;
  }
  out.append(page, from, std::string::npos);
  return out;
}

}  // namespace PageSlots
