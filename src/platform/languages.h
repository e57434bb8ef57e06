#pragma once
// The user's preferred languages, as the desktop session gives them.

#include <string>
#include <string_view>
#include <vector>

namespace platform::languages {

// Most preferred first, in the "en-GB" form: GLib's reading of $LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG. The "C" and "POSIX" locales are left out,
// duplicates dropped; empty when the session names no language.
std::vector<std::string> Preferred();

// One locale name as a language tag: "en_GB.UTF-8" and "en_GB@euro" give
// "en-GB", "fr" gives "fr". Empty for "C", "C.UTF-8", "POSIX" and empty names.
std::string Tag(std::string_view locale_name);

}  // namespace platform::languages
