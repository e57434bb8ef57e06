#include "sync/hist_sync.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "sync/cloud_files.h"
#include "sync/hist_merge.h"
#include "sync/list_run.h"
#include "sync/sync_cycle.h"

namespace HistSync {

namespace {

constexpr const char* kFailure = "La synchronisation de l'historique a échoué.";
// Added after the status in every language.
constexpr const char* kDaysText = "90 derniers jours, via iCloud Drive.";

// The local history split at the cutoff, times in whole seconds, the values
// as the files carry them.
void SplitLocal(std::int64_t cutoff, Entries& recent, Entries& older) {
  const HistoryStore& history = Settings::History();
  const std::vector<std::string>& titles = history.Titles();
  const std::vector<double>& times = history.Times();
  for (std::size_t j = 0; j < history.URLs().size(); ++j) {
    const double t = j < times.size() ? times[j] : 0.0;
    const std::int64_t whole = std::isfinite(t) ? static_cast<std::int64_t>(std::trunc(t)) : 0;
    const std::string& title = j < titles.size() ? titles[j] : std::string();
    Entries& side = whole < cutoff ? older : recent;
    side.Add(whole, Settings::Clean(title), Settings::Clean(history.URLs()[j]));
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
  std::vector<std::string> titles, urls;
  std::vector<double> times;
  for (const Entries* part : {&merged, &older}) {
    for (std::size_t i = 0; i < part->Size() && urls.size() < kMaxEntries; ++i) {
      times.push_back(static_cast<double>(part->times[i]));
      titles.push_back(part->titles[i]);
      urls.push_back(part->urls[i]);
    }
  }
  Settings::History().SetRows(std::move(titles), std::move(urls), std::move(times));
  Settings::History().SaveFile();
}

// One run's state, shared by its stages; its local side is the recent entries.
struct RunState : Sync::ListRun<Entries> {
  bool recording = true;
  std::int64_t cutoff = 0;
  Entries older;
  // The lists when the run began, to tell a visit made meanwhile.
  std::vector<std::string> urls_taken, titles_taken;
  std::vector<double> times_taken;
  // The base's entries that undated entries here stand for (see SpareUndated).
  std::unordered_multiset<std::string> spared;
};

bool Work(RunState& run) {
  if (!run.recording) return false;
  if (!run.ReadCloud(kCloudFile, FileFault)) return false;
  const auto parse = [cutoff = run.cutoff](std::string_view text) { return ParseText(text, cutoff); };
  run.adjust_base = [&run](Entries& base) { run.spared = SpareUndated(run.older, base); };
  return run.MergeFiles(parse, AddMissingEntries, Merge);
}

// The merged entries replace the history, unless it changed meanwhile.
bool Apply(const RunState& run) {
  if (!run.changed_local) return true;
  const HistoryStore& history = Settings::History();
  if (history.URLs() != run.urls_taken || history.Titles() != run.titles_taken || history.Times() != run.times_taken)
    return false;
  ReplaceLocal(run.merged, run.spared.empty() ? run.older : WithoutRedated(run.older, run.merged, run.spared));
  return true;
}

std::string Status(const RunState& run) {
  if (!run.recording) return Loc::T("L'historique n'est pas enregistré (Réglages > Confidentialité).");
  return run.Status({.failure = kFailure,
                     .fetching = "L'historique est en cours de téléchargement depuis iCloud. Réessayez dans un instant.",
                     .pushed = "Historique envoyé vers iCloud (",
                     .write_failed = "Écriture impossible dans iCloud Drive.",
                     .synced = "Historique synchronisé avec iCloud.",
                     .same = "Historique à jour.",
                     .merged_counted = false});
}

}  // namespace

Sync::Staged Begin(Sync::CloudDeletions deletions) {
  auto run = std::make_shared<RunState>();
  run->deletions = deletions;
  run->recording = Settings::Privacy().KeepHistory;
  if (run->recording) {
    // Lists never read would merge as a history the user emptied.
    Settings::History().EnsureLoaded();
    run->Open(deletions, kBaseFile);
    run->cutoff = CutoffAt(platform::WallSeconds());
    SplitLocal(run->cutoff, run->local, run->older);
    run->urls_taken = Settings::History().URLs();
    run->titles_taken = Settings::History().Titles();
    run->times_taken = Settings::History().Times();
  }
  return Sync::StagesOf(run, Work, Apply, FormatText, Status);
}

Sync::Cycle& Cycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncChoices().SyncHist; },
                            .delay_ms = kDelayMs,
                            .failure = kFailure,
                            .begin = Begin,
                            .held_question = "Le dossier cloud ne contient plus {1} entrées de votre historique.",
                            .base_file = kBaseFile});
  return cycle;
}

std::string ClearAllExplanation() {
  const std::string own = Loc::T(
      "Les pages gardées en cache, les traqueurs bloqués par site et le zoom de chaque site seront aussi effacés. "
      "Cette action est irréversible.");
  if (!Settings::SyncChoices().SyncHist) return own;
  return Loc::T("L'historique sera effacé sur cet ordinateur et sur vos autres ordinateurs.") + " " + own;
}

std::string Info() {
  if (!Settings::SyncChoices().SyncHist) return Loc::T("Désactivée.");
  return Cycle().StatusLine(Loc::T(kDaysText));
}

}  // namespace HistSync
