#include "sync/fav_sync.h"

#include <optional>
#include <utility>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/files.h"
#include "sync/cloud_files.h"
#include "sync/fav_merge.h"
#include "sync/sync_cycle.h"

namespace FavSync {

namespace files = platform::files;

namespace {

constexpr const char* kFailure = "La synchronisation a échoué.";

Sync::Cycle& TheCycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncFavs; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .body = [](bool confirmed) { return DoRun(confirmed); }});
  return cycle;
}

std::string Counted(const char* text, std::size_t count) {
  return Loc::T(text) + Numbers::Str(static_cast<std::int64_t>(count)) + ").";
}

Store& TheStore() {
  static Store store;
  return store;
}

Rows LocalRows() {
  Rows local = TheStore().rows ? TheStore().rows() : Rows();
  local.titles.resize(local.urls.size());
  local.folders.resize(local.urls.size());
  // As the files hold them, so that a value the files cannot carry is no change.
  return Cleaned(local);
}

}  // namespace

std::string DoRun(bool confirmed) {
  // A cloud file that is there but cannot be read is no first push: writing
  // over it would lose every other machine's favorites.
  const Sync::CloudRead cloud = Sync::OpenCloudFile(
      kCloudFile, Loc::T(kFailure),
      Loc::T("Le fichier des favoris est en cours de téléchargement depuis iCloud. Réessayez dans un instant."),
      FileFault);
  if (!cloud.stop.empty()) return cloud.stop;
  const std::filesystem::path base_file = Settings::DataFolder() / kBaseFile;
  const Rows local = LocalRows();

  if (cloud.FirstPush()) {
    if (!Sync::WriteSyncFile(cloud.file, FormatText(local))) return Loc::T("Écriture impossible dans iCloud.");
    Sync::WriteSyncFile(base_file, FormatText(local));
    return Counted("Favoris envoyés vers iCloud (", local.Size());
  }

  const Rows as_read = ParseText(cloud.read.data);
  Rows remote = as_read;
  for (const Sync::ConflictCopy& copy : cloud.copies) AddMissingRows(remote, ParseText(copy.text));
  // A base that cannot be read counts as none: the merge then keeps both
  // sides whole. So does a cloud file that only its conflict copies stand for,
  // whose gaps say nothing about deletions.
  std::optional<Rows> base;
  if (cloud.read.ok())
    if (const std::optional<std::string> text = Sync::ReadBaseFile(base_file, FileFault)) base = ParseText(*text);

  std::size_t deletions = 0;
  const Rows merged = Merge(local, remote, base ? &*base : nullptr, &deletions);
  if (!confirmed && base && Sync::HoldsBack(deletions, base->Size())) return Sync::HeldBack(deletions);
  // Exact comparisons: a change of case alone must travel too.
  const bool changed_local = merged != local;
  const bool changed_remote = !cloud.read.ok() || merged != as_read;
  if (changed_local && TheStore().replace) TheStore().replace(merged);
  if (changed_remote && !Sync::WriteSyncFile(cloud.file, FormatText(merged)))
    return Loc::T("Écriture impossible dans iCloud.");
  // Their rows are in the cloud file now.
  Sync::TrashConflictCopies(cloud.copies);
  Sync::WriteSyncFile(base_file, FormatText(merged));
  return Counted(changed_local || changed_remote ? "Favoris synchronisés avec iCloud (" : "Favoris à jour (",
                 merged.Size());
}

void SetStore(Store store) { TheStore() = std::move(store); }

bool NativeAvailable() { return false; }

std::string Run(bool confirmed) { return TheCycle().Run(confirmed); }
void Changed() { TheCycle().Changed(); }
void Flush() { TheCycle().Flush(); }
void Start() { TheCycle().Start(); }

std::string Info() {
  if (!Settings::SyncFavs) return Loc::T("Désactivée.");
  return TheCycle().StatusLine(NativeAvailable() ? Loc::T("Mode : magasin iCloud de l'app.")
                                                 : Loc::T("Mode : iCloud Drive."));
}

bool Busy() { return TheCycle().Busy(); }
bool Pending() { return TheCycle().Pending(); }
std::string LastStatus() { return TheCycle().LastStatus(); }

namespace testing {
void Reset() { TheCycle().Reset(); }
}  // namespace testing

}  // namespace FavSync
