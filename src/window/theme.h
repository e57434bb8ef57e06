#pragma once
// The appearance: light, dark or following the system.

namespace Theme {

// Applies the appearance of Settings::ThemeMode at once, without a fade.
void Setup();

}  // namespace Theme
