#pragma once
// Filling the marked places of a page template or script with data.

#include <string>
#include <utility>
#include <vector>

namespace PageSlots {

// Each marker's first place in the template takes its value. The places are
// found in the template before anything is put in, so a value that itself
// holds a marker is never taken for one. A missing marker is left out.
std::string Fill(const std::string& page, const std::vector<std::pair<std::string, std::string>>& slots);

}  // namespace PageSlots
