#pragma once
// The settings of one area, read as Settings::Downloads().Name. Where downloads go and how they are told. A new
// setting of the area goes here and in the settings table (settings_table.cpp); only the code that includes this
// header is built again.

#include <string>

namespace Settings {

struct DownloadSettings {
  std::string DownloadFolderPath;          // "dlfolder"
  bool AskWhereToSave{};                   // "askdl"
  bool ShowDownloadsOnStart{};             // "showdl"
  bool NotifyDownloads{};                  // "notifydl"
};

// In the settings of the profile in use (setting_values.h).
DownloadSettings& Downloads();

}  // namespace Settings
