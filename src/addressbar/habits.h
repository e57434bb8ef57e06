#pragma once
// Per-host visit habits of the address bar.

namespace Habits {

// Forgets every habit and writes the emptied "habitudes.txt".
void Clear();

}  // namespace Habits
