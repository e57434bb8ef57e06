#include "sync/notes_sync.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings_sync.h"
#include "platform/files.h"
#include "sync/cloud_files.h"
#include "sync/list_run.h"
#include "sync/notes_merge.h"
#include "sync/sync_cycle.h"

namespace NotesSync {

namespace {

constexpr const char* kFailure = "La synchronisation des surlignages a échoué.";

Store& TheStore() {
  static Store store;
  return store;
}


// One run's state, shared by its stages. The cloud file is compared by keyed
// lines: two machines holding the same items in another order must not
// rewrite it on every run.
struct RunState : Sync::ListRun<KeyedLines, SameLinesOf> {
  std::string taken;  // the store's text when the run began
};

bool Work(RunState& run) {
  if (!run.ReadCloud(kCloudFile, FileFault)) return false;
  run.local = ToMap(run.taken);
  const auto merge = [edited = run.edited](const KeyedLines& here, const KeyedLines& there, const KeyedLines* base,
                                          Sync::Deletions* deletions) {
    return Merge(Stamped(here, base, edited), there, base, deletions);
  };
  run.cap = CapStamps;
  return run.MergeFiles(ToMap, AddMissingLines, merge);
}

// The merged items replace the store's and show in the open windows, unless
// the store changed meanwhile.
bool Apply(const RunState& run) {
  if (!run.changed_local || !TheStore().import) return true;
  if (TheStore().exported && TheStore().exported() != run.taken) return false;
  TheStore().import(FileText(run.merged));
  if (TheStore().reapply) TheStore().reapply();
  return true;
}

std::string Status(const RunState& run) {
  return run.Status({.failure = kFailure,
                     .fetching = "Les surlignages sont en cours de téléchargement depuis iCloud. Réessayez dans un instant.",
                     .pushed = "Surlignages envoyés vers iCloud (",
                     .write_failed = "Écriture impossible dans iCloud Drive.",
                     .synced = "Surlignages synchronisés avec iCloud (",
                     .same = "Surlignages à jour (",
                     .merged_counted = true});
}

}  // namespace

Sync::Staged Begin(Sync::CloudDeletions deletions) {
  auto run = std::make_shared<RunState>();
  run->Open(deletions, kBaseFile);
  run->taken = TheStore().exported ? TheStore().exported() : std::string();
  return Sync::StagesOf(run, Work, Apply, [](const KeyedLines& lines) { return FileText(lines); }, Status);
}

void SetStore(Store store) { TheStore() = std::move(store); }

Sync::Cycle& Cycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncChoices().SyncNotes; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .begin = Begin,
                            .held_question = "Le dossier cloud ne contient plus {1} de vos surlignages.",
                            .base_file = kBaseFile});
  return cycle;
}

std::string Info() {
  if (!Settings::SyncChoices().SyncNotes) return Loc::T("Désactivée.");
  // The last status stands alone.
  const std::string& last = Cycle().LastStatus();
  return last.empty() ? Loc::T("Via iCloud Drive.") : last;
}

}  // namespace NotesSync
