#pragma once
// The appearance: which look is in force (light or dark, or the desktop's when
// Settings::Look().ThemeMode is "auto"), and the fade mix from which every painted
// colour is computed. A change of look moves the mix from 0 (light) to 1
// (dark) or back over 250 ms in 16 ms frames along a smoothstep curve, telling
// every main window at each frame (Settings::NotifyThemeFrame) and once more at
// the end (Settings::NotifyAppearanceChanged). Event loop only.
//
// The palette is in window/theme_palette.h, the styling of pages and
// secondary windows in window/theme_style.h.

namespace Theme {

// Once per run, as the last step of Settings::Load: applies the look at once,
// without a fade or a notification.
void Setup();
// After Settings::Look().ThemeMode changed: applies it, fades to the new look if it
// differs, and notifies every main window's appearance in any case.
void Refresh();

// The desktop's look.
bool SystemIsDark();
// The desktop watch: each time the desktop says its look changed, WatchTick
// follows it while ThemeMode is neither "dark" nor "light". Nothing runs between
// two changes; a second call changes nothing.
void StartWatch();
void WatchTick();
// Recompute after the desktop may have changed: true when the look changed.
bool SystemChanged();
// Decides the look in force from ThemeMode (and the desktop); true when it
// changed, which also starts a fade once Setup has run.
bool Recompute();

// Whether pictures take their dark form now: the mix is at least 0.5.
bool IsDark();
// The look in force, the target of a running fade.
bool DarkInForce();
// The fade mix, 0 (light) to 1 (dark).
double FadeMix();

// The toolkit's look (and the pages' prefers-color-scheme) from ThemeMode.
void Apply();
// Starts the fade from the current mix, or restarts a running one with a full 250 ms.
void StartFade();
// One frame of the fade.
void FadeTick();

namespace testing {
// Puts the mix where a palette test needs it.
void SetMix(double mix);
}  // namespace testing

}  // namespace Theme
