#pragma once
// All the user's settings of the profile in use, area by area. A reader of a
// setting includes only its area's header (settings_<area>.h) and reads it as
// Settings::Look().ThemeMode; this whole set is for the store, the settings
// table, the profile and the tests that reset it. The store that reads and
// writes them, the settings file and the data folder are settings.h's.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/settings_browsing.h"
#include "core/settings_developer.h"
#include "core/settings_downloads.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/settings_printing.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "core/settings_tabs.h"
#include "core/settings_updates.h"

namespace Settings {

// The persisted settings of one profile. A new one has the defaults of the
// settings table (settings_table.h), which also gives each one's key, reading
// rule and place in the settings file.
struct Values : BrowsingSettings,
                DownloadSettings,
                PrivacySettings,
                LookSettings,
                LanguageSettings,
                TabSettings,
                DeveloperSettings,
                UpdateSettings,
                PrintSettings,
                SyncSettings {
  Values();

  // Not a setting: whether Load has read these from the profile's files.
  bool Loaded = false;
  // Not a setting: for each synced setting of the file, the value it had when
  // last saved and when it took that value (whole seconds since 1970; 0 when
  // not known), here or on the machine it came from (synced_values.h).
  struct Change {
    std::string value;
    std::int64_t at = 0;
  };
  std::map<std::string, Change, std::less<>> Changes;
};

// The settings of the profile in use; the application points this at the
// profile's, and until then it gives a set of its own.
Values& Current();
void UseValues(std::function<Values&()> values);

}  // namespace Settings
