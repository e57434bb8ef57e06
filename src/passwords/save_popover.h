#pragma once
// The save-password card's measures; the window places the card by them.

#include <string>

namespace SavePopover {

// The card's width.
int CardWidth();
// The card's height for its mode: short for "done" (any letter case), else full.
int CardHeight(const std::string& mode);

}  // namespace SavePopover
