#pragma once
// The desktop's clipboard, for text.

#include <string>

namespace platform::clipboard {

// Puts the text on the clipboard (the one pasted with Ctrl+V).
void SetText(const std::string& text);

namespace testing {
// The clipboard's text now, read while waiting for its owner; "" when it holds none.
std::string Text();
}  // namespace testing

}  // namespace platform::clipboard
