#pragma once
// The settings store: the user's settings of the profile in use, the settings
// file "reglages.txt", the data folder and the run-wide flags of the start.
// Code reads and writes a setting through its area's header
// (settings_<area>.h, all that a reader needs to include); code that changes
// a persisted one calls Save and then the matching notification
// (settings_notify.h).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Settings {

// ---- run-wide state, never written ----
// A run opens the saved session and the pinned tabs in its first browser
// window only, whichever windows follow; the download log is a developer
// switch for this run alone.
extern bool SessionRestored;
extern bool PinnedRestored;
extern bool DownloadLog;

// Reads the settings file and the stores that hang on it, once per profile;
// the stores above the core and the look follow through the loaded hook.
void Load();
// Writes the settings file whole (nothing in a web-app process) off the
// interface thread (FlushDataFileWrites waits for it) and tells the
// settings-written hook (the settings sync). False when the write was refused
// at once; one that fails later is kept and tried again (list_files.h). The old
// file stays whole until the new one replaces it.
bool Save();

// Where downloads go when the user is not asked: the folder the user chose, else the
// desktop's download folder (created when missing), else the desktop when it cannot be.
std::filesystem::path DownloadFolder();

}  // namespace Settings

#include "core/data_folder.h"
#include "core/history_store.h"
#include "core/list_files.h"
#include "core/settings_notify.h"
#include "core/site_lists.h"
#include "core/synced_values.h"
#include "core/user_agents.h"
