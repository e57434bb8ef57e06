#pragma once
// The settings of one area, read as Settings::Printing().Name. What a printed page carries. A new setting of the
// area goes here and in the settings table (settings_table.cpp); only the code that includes this header is
// built again.

namespace Settings {

struct PrintSettings {
  bool PrintHeaders{};                     // "prhead"
  bool PrintBackgrounds{};                 // "prbg"
};

// In the settings of the profile in use (setting_values.h).
PrintSettings& Printing();

}  // namespace Settings
