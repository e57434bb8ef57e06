#pragma once
// Puts the process into a locale that writes numbers with a decimal comma
// (German), as GTK does for a German user, to show that the program's files
// do not follow it.

#include <filesystem>
#include <locale>
#include <string>

namespace testsupport {

// Switches LC_NUMERIC and the C++ global locale to a German locale: an
// installed one, or one compiled with localedef into scratch. Returns the
// locale's name, or an empty text when none could be had.
std::string UseCommaDecimalLocale(const std::filesystem::path& scratch);

// Back to the "C" locale.
void UseClassicLocale();

// The comma locale while it lives, then the locales in force before (a test
// under a French desktop gets its French numbers back).
class CommaLocale {
 public:
  explicit CommaLocale(const std::filesystem::path& scratch);
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  // Empty when no comma locale could be had.
  const std::string& Name() const { return name_; }

 private:
  std::locale before_;
  std::string before_c_;
  std::string name_;
};

}  // namespace testsupport
