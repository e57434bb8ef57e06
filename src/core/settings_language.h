#pragma once
// The settings of one area, read as Settings::Language().Name: the program's
// own language, which most tests set. A new setting of the area goes here and
// in the settings table (settings_table.cpp); only the code that includes this
// header is built again.

#include <string>

namespace Settings {

struct LanguageSettings {
  std::string AppLanguage;                 // "applang"
};

// In the settings of the profile in use (setting_values.h).
LanguageSettings& Language();

}  // namespace Settings
