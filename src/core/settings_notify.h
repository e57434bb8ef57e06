#pragma once
// Change notifications: each asks every open main window to refresh the part
// that shows the changed settings. They save nothing; the caller saves first.

namespace Settings {

void NotifyAppearanceChanged();  // MainWindowHooks::RefreshAppearance
void NotifyThemeFrame();         // MainWindowHooks::RefreshTheme
void NotifyDevChanged();         // MainWindowHooks::RefreshDevSettings
void NotifyToolbarChanged();     // MainWindowHooks::ToolbarChanged
void NotifyFavoritesChanged();   // MainWindowHooks::RefreshFavorites

}  // namespace Settings
