#pragma once
// Synced settings values: the text form of one settings key for the settings
// sync, and the checked apply of a value that came from another machine.
// "sitezoom" carries the whole site zoom list as host=zoom pairs joined by ";".

#include <cstdint>
#include <string>

namespace Settings {

// The local value as text; empty for a key that is not synced.
std::string SyncedValue(const std::string& key);
// Puts an incoming value into its field after the key's checks. Neither saves
// the settings nor notifies (the sync does both once after its last apply);
// "sitezoom" rewrites the site zoom file.
void ApplySyncedValue(const std::string& key, const std::string& value);
// When the local value was set (whole seconds since 1970, as the settings
// file keeps it, by this machine's clock or that of the machine it came
// from); 0 when not known or when it changed since the settings were last saved.
std::int64_t ChangedAt(const std::string& key);
// The local value as it stands came with that time from another machine.
void SetChangedAt(const std::string& key, std::int64_t at);

}  // namespace Settings
