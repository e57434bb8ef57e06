#pragma once
// Synced settings values: the text form of one settings key for the settings
// sync, and the checked apply of a value that came from another machine.
// "sitezoom" carries the whole site zoom list as host=zoom pairs joined by ";".

#include <string>

namespace Settings {

// The local value as text; empty for a key that is not synced.
std::string SyncedValue(const std::string& key);
// Puts an incoming value into its field after the key's checks. Neither saves
// the settings nor notifies (the sync does both once after its last apply);
// "sitezoom" rewrites the site zoom file.
void ApplySyncedValue(const std::string& key, const std::string& value);

}  // namespace Settings
