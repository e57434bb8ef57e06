#pragma once
// Text helpers shared by the whole program. Comparisons ignore letter case
// (the house rule for the program's texts); use plain == where case matters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Text {

std::string Lower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool ContainsNoCase(std::string_view text, std::string_view part);
// The form EqualsNoCase compares: two texts are equal ignoring letter case
// exactly when their folds are equal. A key for lookups by name.
std::string FoldCase(std::string_view text);

// Markup and other ASCII keywords in outside text: only A-Z and a-z match each
// other, every other byte only itself, so the byte length never changes and a
// position found is a position in the text itself (Lower may change the length:
// "İ" grows from 2 to 3 bytes, the Kelvin sign shrinks from 3 to 1).
std::string LowerAscii(std::string_view text);
// Where part first occurs in text at or after from; npos when nowhere.
std::size_t FindAsciiNoCase(std::string_view text, std::string_view part, std::size_t from = 0);
// Whether text holds word at pos.
bool AtAsciiNoCase(std::string_view text, std::size_t pos, std::string_view word);

// Text read from a file, made fit for display and comparison: every byte that
// is no part of valid UTF-8, and every NUL byte, becomes U+FFFD.
std::string ValidUTF8(std::string_view text);

// White space removed at both ends (space, TAB, CR, LF, vertical tab, form feed).
std::string Trim(std::string_view text);
// The same, as a view of text.
std::string_view Trimmed(std::string_view text);

// The first count characters (UTF-8 code points) of the text; all of it when shorter.
std::string LeftChars(std::string_view text, std::size_t count);

// Splits at every occurrence of sep; n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view text, char sep);

// The lines of a text file: LF ends a line, a CR before it is dropped, and the
// empty piece after a final LF is no line. Empty lines inside stay.
std::vector<std::string> Lines(std::string_view text);

namespace testing {
// How many texts Lower and FoldCase have made so far (on every thread): for
// tests of work that must not grow with the length of a list.
std::uint64_t CaseChanges();
}  // namespace testing

}  // namespace Text
