#include "sync/hist_sync.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "sync/cloud_files.h"
#include "sync/hist_merge.h"
#include "sync/sync_cycle.h"

namespace HistSync {

namespace files = platform::files;

namespace {

constexpr const char* kFailure = "La synchronisation de l'historique a échoué.";
// Added after the status in every language.
constexpr const char* kDaysText = "90 derniers jours, via iCloud Drive.";

Sync::Cycle& TheCycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncHist; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .body = [](bool confirmed) { return DoRun(confirmed); }});
  return cycle;
}

// The local history split at the cutoff, times in whole seconds, the values
// as the files carry them.
void SplitLocal(std::int64_t cutoff, Entries& recent, Entries& older) {
  for (std::size_t j = 0; j < Settings::HistURLs.size(); ++j) {
    const double t = j < Settings::HistTimes.size() ? Settings::HistTimes[j] : 0.0;
    const std::int64_t whole = std::isfinite(t) ? static_cast<std::int64_t>(std::trunc(t)) : 0;
    const std::string& title = j < Settings::HistTitles.size() ? Settings::HistTitles[j] : std::string();
    Entries& side = whole < cutoff ? older : recent;
    side.Add(whole, Settings::Clean(title), Settings::Clean(Settings::HistURLs[j]));
  }
}

void ReplaceLocal(const Entries& merged, const Entries& older) {
  Settings::HistTimes.clear();
  Settings::HistTitles.clear();
  Settings::HistURLs.clear();
  for (const Entries* part : {&merged, &older}) {
    for (std::size_t i = 0; i < part->Size() && Settings::HistURLs.size() < kMaxEntries; ++i) {
      Settings::HistTimes.push_back(static_cast<double>(part->times[i]));
      Settings::HistTitles.push_back(part->titles[i]);
      Settings::HistURLs.push_back(part->urls[i]);
    }
  }
  Settings::SaveHistoryFile();
}

}  // namespace

std::string DoRun(bool confirmed) {
  if (!Settings::KeepHistory) return Loc::T("L'historique n'est pas enregistré (Réglages > Confidentialité).");
  // Lists never read would merge as a history the user emptied.
  Settings::EnsureHistoryLoaded();
  // A cloud file that is there but cannot be read is neither absent nor
  // empty: a push or a merge against it would delete every other machine's entries.
  const Sync::CloudRead cloud = Sync::OpenCloudFile(
      kCloudFile, Loc::T(kFailure),
      Loc::T("L'historique est en cours de téléchargement depuis iCloud. Réessayez dans un instant."), FileFault);
  if (!cloud.stop.empty()) return cloud.stop;

  const std::filesystem::path base_file = Settings::DataFolder() / kBaseFile;
  const std::int64_t cutoff = CutoffAt(platform::WallSeconds());
  Entries recent, older;
  SplitLocal(cutoff, recent, older);

  if (cloud.FirstPush()) {
    if (!Sync::WriteSyncFile(cloud.file, FormatText(recent))) return Loc::T("Écriture impossible dans iCloud Drive.");
    Sync::WriteSyncFile(base_file, FormatText(recent));
    return Loc::T("Historique envoyé vers iCloud (") + Numbers::Str(static_cast<std::int64_t>(recent.Size())) + ").";
  }

  const Entries as_read = ParseText(cloud.read.data, cutoff);
  Entries remote = as_read;
  for (const Sync::ConflictCopy& copy : cloud.copies) AddMissingEntries(remote, ParseText(copy.text, cutoff));
  // No readable base, or only conflict copies in place of the cloud file: a union.
  std::optional<Entries> base;
  if (cloud.read.ok())
    if (const std::optional<std::string> text = Sync::ReadBaseFile(base_file, FileFault))
      base = ParseText(*text, cutoff);

  std::size_t deletions = 0;
  const Entries merged = Merge(recent, remote, base ? &*base : nullptr, &deletions);
  if (!confirmed && base && Sync::HoldsBack(deletions, base->Size())) return Sync::HeldBack(deletions);
  // Exact comparisons: a change of case alone must travel too.
  const bool changed_local = merged != recent;
  const bool changed_cloud = !cloud.read.ok() || merged != as_read;
  if (changed_local) ReplaceLocal(merged, older);
  if (changed_cloud && !Sync::WriteSyncFile(cloud.file, FormatText(merged)))
    return Loc::T("Écriture impossible dans iCloud Drive.");
  // Their entries are in the cloud file now.
  Sync::TrashConflictCopies(cloud.copies);
  Sync::WriteSyncFile(base_file, FormatText(merged));
  return Loc::T(changed_local || changed_cloud ? "Historique synchronisé avec iCloud." : "Historique à jour.");
}

std::string Run(bool confirmed) { return TheCycle().Run(confirmed); }
void Changed() { TheCycle().Changed(); }
void Flush() { TheCycle().Flush(); }
void Start() { TheCycle().Start(); }

std::string Info() {
  if (!Settings::SyncHist) return Loc::T("Désactivée.");
  return TheCycle().StatusLine(Loc::T(kDaysText));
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

}  // namespace HistSync
