#pragma once
// Puts the process into a locale that writes numbers with a decimal comma
// (German), as GTK does for a German user, to show that the program's files
// do not follow it.

#include <filesystem>
#include <string>

namespace testsupport {

// Switches LC_NUMERIC and the C++ global locale to a German locale: an
// installed one, or one compiled with localedef into scratch. Returns the
// locale's name, or an empty text when none could be had.
std::string UseCommaDecimalLocale(const std::filesystem::path& scratch);

// Back to the "C" locale.
void UseClassicLocale();

}  // namespace testsupport
