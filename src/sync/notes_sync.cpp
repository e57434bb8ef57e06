#include "sync/notes_sync.h"

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/files.h"
#include "sync/cloud_files.h"
#include "sync/notes_merge.h"
#include "sync/sync_cycle.h"

namespace NotesSync {

namespace files = platform::files;

namespace {

constexpr const char* kFailure = "La synchronisation des surlignages a échoué.";

Sync::Cycle& TheCycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncNotes; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .body = [](bool confirmed) { return DoRun(confirmed); }});
  return cycle;
}

Store& TheStore() {
  static Store store;
  return store;
}

std::string Counted(const char* text, std::size_t count) {
  return Loc::T(text) + Numbers::Str(static_cast<std::int64_t>(count)) + ").";
}

}  // namespace

std::string DoRun(bool confirmed) {
  const Sync::CloudRead opened = Sync::OpenCloudFile(
      kCloudFile, Loc::T(kFailure),
      Loc::T("Les surlignages sont en cours de téléchargement depuis iCloud. Réessayez dans un instant."), FileFault);
  if (!opened.stop.empty()) return opened.stop;
  const auto& [cloud_file, cloud, copies] = std::tie(opened.file, opened.read, opened.copies);
  const std::filesystem::path base_file = Settings::DataFolder() / kBaseFile;
  const std::string local_text = TheStore().exported ? TheStore().exported() : std::string();
  const KeyedLines local = ToMap(local_text);

  if (!cloud.ok() && copies.empty()) {
    if (!Sync::WriteSyncFile(cloud_file, FileText(local_text))) return Loc::T("Écriture impossible dans iCloud Drive.");
    Sync::WriteSyncFile(base_file, FileText(local_text));
    return Counted("Surlignages envoyés vers iCloud (", local.Size());
  }

  const KeyedLines as_read = ToMap(cloud.data);
  KeyedLines remote = as_read;
  for (const Sync::ConflictCopy& copy : copies) AddMissingLines(remote, ToMap(copy.text));
  // No readable base, or only conflict copies in place of the cloud file: a union.
  std::optional<KeyedLines> base;
  if (cloud.ok())
    if (const std::optional<std::string> text = Sync::ReadBaseFile(base_file, FileFault)) base = ToMap(*text);

  std::size_t deletions = 0;
  const KeyedLines merged = Merge(local, remote, base ? &*base : nullptr, &deletions);
  if (!confirmed && base && Sync::HoldsBack(deletions, base->Size())) return Sync::HeldBack(deletions);
  const std::string merged_text = ToText(merged);
  const bool changed_local = merged_text != local_text;
  // By keyed lines: two machines holding the same items in another order
  // must not rewrite the cloud file on every run.
  const bool changed_cloud = !cloud.ok() || !SameLines(merged, as_read);
  if (changed_local && TheStore().import) {
    TheStore().import(merged_text);
    if (TheStore().reapply) TheStore().reapply();
  }
  if (changed_cloud && !Sync::WriteSyncFile(cloud_file, FileText(merged_text)))
    return Loc::T("Écriture impossible dans iCloud Drive.");
  // Their lines are in the cloud file now.
  Sync::TrashConflictCopies(copies);
  Sync::WriteSyncFile(base_file, FileText(merged_text));
  return Counted(changed_local || changed_cloud ? "Surlignages synchronisés avec iCloud (" : "Surlignages à jour (",
                 merged.Size());
}

void SetStore(Store store) { TheStore() = std::move(store); }

std::string Run(bool confirmed) { return TheCycle().Run(confirmed); }
void Changed() { TheCycle().Changed(); }
void Flush() { TheCycle().Flush(); }
void Start() { TheCycle().Start(); }

std::string Info() {
  if (!Settings::SyncNotes) return Loc::T("Désactivée.");
  // The last status stands alone.
  const std::string& last = TheCycle().LastStatus();
  return last.empty() ? Loc::T("Via iCloud Drive.") : last;
}

void Forget() {
  files::Delete(Settings::DataFolder() / kBaseFile);
  TheCycle().ClearStatus();
}

bool Busy() { return TheCycle().Busy(); }
bool Pending() { return TheCycle().Pending(); }
std::string LastStatus() { return TheCycle().LastStatus(); }

namespace testing {
void Reset() { TheCycle().Reset(); }
}  // namespace testing

}  // namespace NotesSync
