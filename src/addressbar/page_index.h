#pragma once
// The index of visited pages of the address bar.

namespace PageIndex {

// Forgets every indexed page and writes the emptied "pages.txt".
void Clear();

}  // namespace PageIndex
