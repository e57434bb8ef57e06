#include "core/settings.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/setting_values.h"
#include "core/settings_table.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/files.h"

namespace Settings {

bool SessionRestored = false;
bool PinnedRestored = false;
bool DownloadLog = false;

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

void ReadFrame(Values& values, const std::string& value) {
  auto parts = Text::Split(value, ',');
  if (parts.size() != 4) return;
  values.WinLeft = Numbers::WholePart(Numbers::Val(parts[0]));
  values.WinTop = Numbers::WholePart(Numbers::Val(parts[1]));
  values.WinWidth = Numbers::WholePart(Numbers::Val(parts[2]));
  values.WinHeight = Numbers::WholePart(Numbers::Val(parts[3]));
}

}  // namespace

Values& Current() { return StoreSource<Values>::Shared().Get(); }

void UseValues(std::function<Values&()> values) { StoreSource<Values>::Shared().Use(std::move(values)); }

BrowsingSettings& Browsing() { return Current(); }
DownloadSettings& Downloads() { return Current(); }
PrivacySettings& Privacy() { return Current(); }
LookSettings& Look() { return Current(); }
LanguageSettings& Language() { return Current(); }
TabSettings& Tabs() { return Current(); }
DeveloperSettings& Developer() { return Current(); }
UpdateSettings& Updates() { return Current(); }
PrintSettings& Printing() { return Current(); }
SyncSettings& SyncChoices() { return Current(); }

void Load() {
  if (Current().Loaded) return;
  Current().Loaded = true;  // first, so that a failed load is not tried again

  std::vector<std::string> keys, values;
  LoadList("reglages.txt", keys, values);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (Text::EqualsNoCase(keys[i], "winframe")) {
      ReadFrame(Current(), values[i]);
      continue;
    }
    if (const Setting* row = Find(keys[i]); row && InFile(*row)) Read(*row, values[i], row->rule);
  }

  LoadPinned();
  LoadSiteZoom();
  if (Current().KeepHistory) {
    History().Load();
  }
  TellLoaded();
}

bool Save() {
  if (InWebAppProcess()) return true;
  std::vector<std::string> keys, values;
  for (const Setting& row : Table()) {
    if (!InFile(row)) continue;
    keys.push_back(row.key);
    values.push_back(Written(row));
  }
  if (const Values& frame = Current(); frame.WinWidth > 0 && frame.WinHeight > 0) {
    keys.push_back("winframe");
    values.push_back(Numbers::Str(frame.WinLeft) + "," + Numbers::Str(frame.WinTop) + "," +
                     Numbers::Str(frame.WinWidth) + "," + Numbers::Str(frame.WinHeight));
  }
  // Off the loop, as the other stores write: a busy disk held the windows up.
  const bool handed = WriteDataFileOffLoop("reglages.txt", ListText(keys, values));
  TellSettingsWritten();
  return handed;
}

fs::path DownloadFolder() {
  if (const std::string& chosen = Current().DownloadFolderPath; !chosen.empty()) {
    std::error_code ec;  // a link is followed to its folder
    if (fs::is_directory(fs::path(chosen), ec)) return fs::path(chosen);
  }
  // The desktop's download folder, made on first use, is where the files go and what the
  // preferences show; the desktop only when that folder cannot be made.
  fs::path downloads = files::DownloadsFolder();
  if (!files::IsDirectory(downloads)) files::MakeFolder(downloads);
  if (files::IsDirectory(downloads)) return downloads;
  return files::DesktopFolder();
}

}  // namespace Settings
