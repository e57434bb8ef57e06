#pragma once
// Texts written into scripts as complete single-quoted literals, quotes
// included. Every rule escapes "\" and "'"; they differ in what becomes of
// line breaks and whether the literal may stand inside a page's <script>
// element, where a "<" could end it.

#include <string>
#include <string_view>

namespace Js {

// Each LF as \n, each CR dropped, every other character as it is: code that
// reaches the page exactly as typed.
std::string BreaksEscaped(std::string_view text);
// The same with each tab as \t and each "<" as \x3c: safe inside a <script>
// element, and on one line.
std::string BreaksEscapedInPage(std::string_view text);
// Each CR and each LF a space, each "<" as \x3c (safe inside a <script>
// element), every other character as it is.
std::string BreaksAsSpacesInPage(std::string_view text);

}  // namespace Js
