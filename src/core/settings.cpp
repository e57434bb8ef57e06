#include "core/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

#include "core/numbers.h"
#include "core/setting_values.h"
#include "core/settings_table.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/loop.h"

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

// Plain digits, else not known.
std::int64_t TimeOf(std::string_view field) {
  std::int64_t at = 0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, at);
  return ec == std::errc() && ptr == end && at > 0 ? at : 0;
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

  std::vector<std::string> keys, values, times;
  LoadList("reglages.txt", keys, values, &times);
  std::map<std::string_view, std::int64_t> changed;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (Text::EqualsNoCase(keys[i], "winframe")) {
      ReadFrame(Current(), values[i]);
      continue;
    }
    if (const Setting* row = Find(keys[i]); row && InFile(*row)) {
      Read(*row, values[i], row->rule);
      changed[row->key] = TimeOf(times[i]);
    }
  }
  // A file of an older version has no times: its values count as of no known time.
  for (const Setting& row : Table())
    if (row.synced && InFile(row)) Current().Changes[row.key] = {Written(row), changed[row.key]};

  LoadPinned();
  LoadSiteZoom();
  if (Current().KeepHistory) {
    History().Load();
  }
  TellLoaded();
}

bool Save() {
  if (InWebAppProcess()) return true;
  std::vector<std::string> keys, values, times;
  const double wall = platform::WallSeconds();
  const std::int64_t now = std::isfinite(wall) && wall > 0 ? static_cast<std::int64_t>(std::floor(wall)) : 0;
  for (const Setting& row : Table()) {
    if (!InFile(row)) continue;
    keys.push_back(row.key);
    values.push_back(Written(row));
    times.emplace_back();
    if (!row.synced) continue;
    // A value that differs from the one last saved was set now.
    auto [change, added] = Current().Changes.try_emplace(row.key, Values::Change{values.back(), 0});
    if (!added && change->second.value != values.back()) change->second = {values.back(), now};
    if (change->second.at > 0) times.back() = Numbers::Str(change->second.at);
  }
  if (const Values& frame = Current(); frame.WinWidth > 0 && frame.WinHeight > 0) {
    keys.push_back("winframe");
    values.push_back(Numbers::Str(frame.WinLeft) + "," + Numbers::Str(frame.WinTop) + "," +
                     Numbers::Str(frame.WinWidth) + "," + Numbers::Str(frame.WinHeight));
  }
  // Off the loop, as the other stores write: a busy disk held the windows up.
  const bool handed = WriteDataFileOffLoop("reglages.txt", ListText(keys, values, &times));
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
