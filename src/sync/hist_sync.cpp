#include "sync/hist_sync.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>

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
                            .body = DoRun});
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

// An entry whose time could not be read (none, or 0) may be one of the shared
// ones that lost its date: the base's entry of the same address is taken out
// of the base, so that the merge keeps it rather than count it as deleted
// here. Each undated entry spares one. The keys of the spared entries.
std::unordered_multiset<std::string> SpareUndated(const Entries& older, Entries& base) {
  std::unordered_multiset<std::string> undated, spared;
  for (std::size_t i = 0; i < older.Size(); ++i)
    if (older.times[i] <= 0) undated.insert(KeyOf(0, older.urls[i]));
  if (undated.empty()) return spared;
  Entries kept;
  for (std::size_t i = 0; i < base.Size(); ++i) {
    const auto it = undated.find(KeyOf(0, base.urls[i]));
    if (it == undated.end()) {
      kept.Add(base.times[i], base.titles[i], base.urls[i]);
      continue;
    }
    undated.erase(it);
    spared.insert(KeyOf(base.times[i], base.urls[i]));
  }
  base = std::move(kept);
  return spared;
}

// The undated entries whose spared entry the merge kept give way to it: that
// entry is theirs, with its date.
Entries WithoutRedated(const Entries& older, const Entries& merged, std::unordered_multiset<std::string> spared) {
  std::unordered_multiset<std::string> redated;
  for (std::size_t i = 0; i < merged.Size(); ++i) {
    const auto it = spared.find(KeyOf(merged.times[i], merged.urls[i]));
    if (it == spared.end()) continue;
    spared.erase(it);
    redated.insert(KeyOf(0, merged.urls[i]));
  }
  Entries kept;
  for (std::size_t i = 0; i < older.Size(); ++i) {
    const auto it = older.times[i] <= 0 ? redated.find(KeyOf(0, older.urls[i])) : redated.end();
    if (it != redated.end()) {
      redated.erase(it);
      continue;
    }
    kept.Add(older.times[i], older.titles[i], older.urls[i]);
  }
  return kept;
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

std::string DoRun() {
  if (!Settings::KeepHistory) return Loc::T("L'historique n'est pas enregistré (Réglages > Confidentialité).");
  // A cloud file that is there but cannot be read is neither absent nor
  // empty: a push or a merge against it would delete every other machine's entries.
  const Sync::CloudRead cloud = Sync::OpenCloudFile(
      kCloudFile, Loc::T(kFailure),
      Loc::T("L'historique est en cours de téléchargement depuis iCloud. Réessayez dans un instant."));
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
  if (cloud.read.ok()) {
    const files::ReadResult base_read = Sync::ReadSyncFile(base_file);
    if (base_read.ok()) base = ParseText(base_read.data, cutoff);
  }

  std::unordered_multiset<std::string> spared;
  if (base) spared = SpareUndated(older, *base);
  const Entries merged = Merge(recent, remote, base ? &*base : nullptr);
  // Exact comparisons: a change of case alone must travel too.
  const bool changed_local = merged != recent;
  const bool changed_cloud = !cloud.read.ok() || merged != as_read;
  if (changed_local) ReplaceLocal(merged, spared.empty() ? older : WithoutRedated(older, merged, spared));
  if (changed_cloud && !Sync::WriteSyncFile(cloud.file, FormatText(merged)))
    return Loc::T("Écriture impossible dans iCloud Drive.");
  // Their entries are in the cloud file now.
  Sync::TrashConflictCopies(cloud.copies);
  Sync::WriteSyncFile(base_file, FormatText(merged));
  return Loc::T(changed_local || changed_cloud ? "Historique synchronisé avec iCloud." : "Historique à jour.");
}

std::string Run() { return TheCycle().Run(); }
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
