#pragma once
// How many rows the suggestion card lists, headers not counted: one number,
// from which each list's share follows.

#include <cstddef>

namespace Omnibox {

// The favorites and visited pages take half; the top site and the searches the other half.
inline constexpr std::size_t kCardRows = 14;
inline constexpr std::size_t kLocalRows = kCardRows / 2;
inline constexpr std::size_t kSearchRows = kCardRows - kLocalRows - 1;  // after the top site
// Of the search rows, the past searches may take a third; the engine's suggestions fill the rest.
inline constexpr std::size_t kPastSearches = kSearchRows / 3;

}  // namespace Omnibox
