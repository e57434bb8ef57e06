#pragma once
// The syncs' periodic runs begin a few seconds after a browser opens, spread
// out so that they do not all read the cloud folder at once.

namespace Sync {

inline constexpr int kSettingsFirstMs = 2500;
inline constexpr int kFavoritesFirstMs = 4000;
inline constexpr int kHistoryFirstMs = 7000;
inline constexpr int kNotesFirstMs = 9000;

// Arms each sync's first periodic run; once per browser process.
void StartAtOpening();

}  // namespace Sync
