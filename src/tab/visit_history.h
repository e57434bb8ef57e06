#pragma once
// The record of one visit in the history lists (newest first, at most 2,000
// entries), as every main window makes it for its tabs.

#include <cstddef>
#include <string>

namespace VisitHistory {

inline constexpr std::size_t kMaxEntries = 2000;

// Records a visit of url with its title at the head of the history and asks
// for the deferred save. Nothing in a private window, with history switched
// off, for an empty address or for the program's new-tab and listing pages.
// A visit of the newest address again (letter case ignored) adds nothing: it
// only takes the new title when that is not empty.
void Record(const std::string& title, const std::string& url, bool private_window);

}  // namespace VisitHistory
