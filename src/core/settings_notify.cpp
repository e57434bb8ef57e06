#include "core/settings_notify.h"

#include "core/main_windows.h"

namespace Settings {
namespace {

// The count is read again at every step: a window may close while the walk
// runs, and the walk must never read past the end of the shrunken list.
void EachMainWindow(void (MainWindowHooks::*refresh)()) {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i)) (w->*refresh)();
}

}  // namespace

void NotifyAppearanceChanged() { EachMainWindow(&MainWindowHooks::RefreshAppearance); }
void NotifyThemeFrame() { EachMainWindow(&MainWindowHooks::RefreshTheme); }
void NotifyDevChanged() { EachMainWindow(&MainWindowHooks::RefreshDevSettings); }
void NotifyToolbarChanged() { EachMainWindow(&MainWindowHooks::ToolbarChanged); }
void NotifyFavoritesChanged() { EachMainWindow(&MainWindowHooks::RefreshFavorites); }

}  // namespace Settings
