#pragma once
// The desktop's clipboard, for text.

#include <string>

namespace platform::clipboard {

// Puts the text on the clipboard (the one pasted with Ctrl+V).
void SetText(const std::string& text);

// Puts a secret on the clipboard, offered as text and marked for clipboard
// managers as a secret not to keep in their history; false when the
// clipboard refused it. The program serves the text until another owner
// takes the clipboard.
bool SetSecretText(const std::string& text);
// The clipboard is still ours and holds that text, put there by SetSecretText
// (compared exactly).
bool HoldsSecret(const std::string& text);
// Empties the clipboard when HoldsSecret(text); what others copied stays.
void ClearSecret(const std::string& text);

namespace testing {
// The clipboard's text now, read while waiting for its owner; "" when it holds none.
std::string Text();
// While on, the clipboard is one in memory, without a display: every call
// above works on it, and Text reads it.
void UseMemoryBoard(bool on);
// Another program takes the memory clipboard with its own text.
void OtherProgramCopies(const std::string& text);
// Whether the clipboard's text carries the mark for clipboard managers.
bool MarkedSecret();
}  // namespace testing

}  // namespace platform::clipboard
