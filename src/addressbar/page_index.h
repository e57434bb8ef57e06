#pragma once
// The index of visited pages of the address bar.

#include <string>

namespace PageIndex {

// Forgets every indexed page and writes the emptied "pages.txt".
void Clear();
// Records or updates a visited http or https page in the index.
void Learn(const std::string& url, const std::string& title);

}  // namespace PageIndex
