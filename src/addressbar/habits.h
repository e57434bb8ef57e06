#pragma once
// Per-host visit habits of the address bar.

#include <string>

namespace Habits {

// Forgets every habit and writes the emptied "habitudes.txt".
void Clear();
// Teaches the address's host to the habits store: weight 3 when typed, else 1.
void Learn(const std::string& url, bool typed);

}  // namespace Habits
