#pragma once
// Tools of the password manager that the whole program uses.

#include <string>
#include <string_view>

namespace PwTools {

// The text as one complete single-quoted script literal, quotes included,
// safe inside a <script> element: no line break, tab, bare quote or "<".
std::string JS(std::string_view text);

// Clears the clipboard when it still holds the password the program put there.
void FlushClipboard();

}  // namespace PwTools
