#pragma once
// Tools of the password manager that the whole program uses: the strength
// score, and copies of secrets that leave the clipboard again after a minute.

#include <string>
#include <string_view>

namespace PwTools {

// 0 (very weak) to 4 (excellent): the bits of a password made of its
// characters' classes, repeated characters counting a quarter.
int Strength(std::string_view password);

// How long a copied secret stays on the clipboard after the last copy.
inline constexpr int kClipClearMs = 60000;

// Copies a user name, password or code, marked as a secret for clipboard
// managers (plain text when that is refused), and clears it kClipClearMs after
// the last such copy while the clipboard still holds it.
void CopyText(const std::string& text);
// One timed clear; only the clear of the latest copy acts.
void ClearClipboard();
// Clears a copied secret at once, at quit.
void FlushClipboard();

namespace testing {
// Forgets pending clears and the recorded text, as at the start of a run.
void Reset();
}  // namespace testing

}  // namespace PwTools
