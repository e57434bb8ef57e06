#include "sync/set_sync.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_sync.h"
#include "core/settings_table.h"
#include "core/synced_values.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "sync/cloud_files.h"
#include "sync/fav_sync.h"
#include "sync/sync_cycle.h"

namespace SetSync {

namespace {

constexpr const char* kFailure = "La synchronisation des réglages a échoué.";

std::function<void()>& ThemeRefresh() {
  static std::function<void()> refresh;
  return refresh;
}

void ApplyReceived(const MergeResult& result) {
  // Each taken keeps the time of the change it came with, not the save's.
  for (const auto& [key, value] : result.received) {
    Settings::ApplySyncedValue(key, value);
    if (Text::EqualsNoCase(Settings::SyncedValue(key), value)) Settings::SetChangedAt(key, result.merged.at(key).stamp);
  }
  Settings::Save();
  bool theme = false;
  for (const auto& [key, value] : result.received) {
    if (const Settings::Setting* row = Settings::Find(key); row && row->notify) row->notify();
    theme = theme || key == "theme";
  }
  if (theme && ThemeRefresh()) ThemeRefresh()();
}

// Keys replace keys: no run deletes anything to hold back.
std::string Body() {
  const std::filesystem::path base_file = Settings::DataFolder() / kBaseFile;
  Sync::Seal base_seal;
  const std::optional<std::string> base_text = Sync::ReadBaseFile(base_file, FileFault, &base_seal);
  // With an unreadable record taken as empty, this machine's values would
  // replace it, newer ones of the other machines included.
  const Sync::CloudRead opened = Sync::OpenCloudFile(
      kCloudFile, Loc::T(kFailure),
      Loc::T("Les réglages sont en cours de téléchargement depuis iCloud. Réessayez dans un instant."), FileFault,
      base_text && base_seal.present);
  if (!opened.stop.empty()) return opened.stop;
  const auto& [cloud_file, cloud, copies] = std::tie(opened.file, opened.read, opened.copies);
  const std::int64_t now = static_cast<std::int64_t>(std::floor(platform::WallSeconds()));
  const auto read = [now](std::string_view text, const Sync::Arrival* arrival = nullptr) {
    Record record = Parse(text);
    CapStamps(record, Sync::LimitOf(now, arrival));
    return record;
  };
  const Record base = base_text ? read(*base_text) : Record();
  const Record as_read = cloud.ok() ? read(cloud.data, &opened.arrival) : Record();
  Record shared = as_read;
  for (const Sync::ConflictCopy& copy : copies) AddNewerEntries(shared, read(copy.text, &copy.arrival));

  const MergeResult result = Merge(Settings::SyncedValue, Settings::ChangedAt, base, shared, now);
  if (!result.received.empty()) ApplyReceived(result);

  const std::string text = Serialize(result.merged);
  // Exact: values travel as Base64, where case is data.
  if ((!cloud.ok() || !opened.seal.present || text != Serialize(as_read)) &&
      !Sync::WriteSyncFile(cloud_file, Sync::Sealed(text)))
    return Loc::T("Écriture impossible dans iCloud.");
  // Their newer entries are in the cloud file now.
  Sync::TrashConflictCopies(copies);
  Sync::WriteSyncFile(base_file, Sync::Sealed(text));
  if (result.received.empty()) return Loc::T("Réglages à jour.");
  return Loc::T("Réglages mis à jour depuis iCloud (") +
         Numbers::Str(static_cast<std::int64_t>(result.received.size())) + ").";
}

}  // namespace

void SetThemeRefresh(std::function<void()> refresh) { ThemeRefresh() = std::move(refresh); }

Sync::Cycle& Cycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncChoices().SyncPrefs; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .body = [](bool) { return Body(); },
                            .base_file = kBaseFile});
  return cycle;
}

std::string Info() {
  if (!Settings::SyncChoices().SyncPrefs) return Loc::T("Désactivée.");
  return Cycle().StatusLine(FavSync::NativeAvailable() ? Loc::T("Via le magasin iCloud de l'app.")
                                                        : Loc::T("Via iCloud Drive."));
}

}  // namespace SetSync
