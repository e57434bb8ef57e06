/*
 * Ties the favorites store to the sync cycle. Begin copies the store's rows into a shared
 * RunState, Work reads and merges the files away from the interface thread without touching the
 * store, and Apply puts the result back. The store is reached through the functions given to
 * SetStore; without them a run starts from no rows and replaces nothing. The cycle, the
 * preferences line and the deletion warning read the same SyncFavs switch.
 */
#include "sync/fav_sync.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings_sync.h"
#include "platform/files.h"
#include "sync/cloud_files.h"
#include "sync/fav_merge.h"
#include "sync/list_run.h"
#include "sync/sync_cycle.h"

namespace FavSync {

namespace {

constexpr const char* kFailure = "La synchronisation a échoué.";

Store& TheStore() {
  static Store store;
  return store;
}

// One run's state, shared by its stages.
struct RunState : Sync::ListRun<Rows, SameFileRowsOf> {
  Rows taken;  // the store's rows when the run began
};

// Off the interface thread: the files read, checked and merged.
bool Work(RunState& run) {
  if (!run.ReadCloud(kCloudFile, FileFault)) return false;
  // A copy is padded and cleaned; run.taken stays as the store gave it, because Apply compares it
  // with the store's rows.
  Rows local = run.taken;
  local.titles.resize(local.urls.size());
  local.folders.resize(local.urls.size());
  local.stamps.resize(local.urls.size());
  // As the files hold them, so that a value the files cannot carry is no change.
  run.local = Cleaned(local);
  // Stamping happens inside the merge because it needs the base, which is only at hand there;
  // edited is captured by value.
  const auto merge = [edited = run.edited](const Rows& here, const Rows& there, const Rows* base,
                                          Sync::Deletions* deletions) {
    return Merge(Stamped(here, base, edited), there, base, deletions);
  };
  run.cap = CapStamps;
  return run.MergeFiles(ParseText, AddMissingRows, merge);
}

// On the interface thread: the merged rows replace the store's, unless the
// user changed them meanwhile.
bool Apply(const RunState& run) {
  if (!run.changed_local || !TheStore().replace) return true;
  // The comparison ignores stamps. A false return leaves the store alone, since the merged rows
  // were built from rows it no longer holds and would undo the user's change.
  if (TheStore().rows && TheStore().rows() != run.taken) return false;
  TheStore().replace(run.merged);
  return true;
}

std::string Status(const RunState& run) {
  return run.Status({.failure = kFailure,
                     .fetching = "Le fichier des favoris est en cours de téléchargement depuis iCloud. Réessayez dans un instant.",
                     .pushed = "Favoris envoyés vers iCloud (",
                     .write_failed = "Écriture impossible dans iCloud.",
                     .synced = "Favoris synchronisés avec iCloud (",
                     .same = "Favoris à jour (",
                     .merged_counted = true});
}

}  // namespace

Sync::Staged Begin(Sync::CloudDeletions deletions) {
  // Shared ownership lets the stages use one state after Begin has returned.
  auto run = std::make_shared<RunState>();
  run->Open(deletions, kBaseFile);
  run->taken = TheStore().rows ? TheStore().rows() : Rows();
  return Sync::StagesOf(run, Work, Apply, FormatText, Status);
}

void SetStore(Store store) { TheStore() = std::move(store); }

bool NativeAvailable() { return false; }

Sync::Cycle& Cycle() {
  // The switch is read at each call, so a changed preference is seen without building the cycle
  // again.
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncChoices().SyncFavs; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .begin = Begin,
                            .held_question = "Le dossier cloud ne contient plus {1} de vos favoris.",
                            .base_file = kBaseFile});
  return cycle;
}

std::string DeleteAllExplanation() {
  const std::string own = Loc::T("Cette action est définitive.");
  if (!Settings::SyncChoices().SyncFavs) return own;
  return Loc::T("Les favoris seront supprimés sur cet ordinateur et sur vos autres ordinateurs.") + " " + own;
}

std::string Info() {
  if (!Settings::SyncChoices().SyncFavs) return Loc::T("Désactivée.");
  return Cycle().StatusLine(NativeAvailable() ? Loc::T("Mode : magasin iCloud de l'app.")
                                               : Loc::T("Mode : iCloud Drive."));
}

}  // namespace FavSync
