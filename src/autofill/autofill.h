#pragma once
// Login detection and autofill.

#include <string>

namespace Autofill {

// The page script that follows the focused login field.
std::string FocusScript();

}  // namespace Autofill
