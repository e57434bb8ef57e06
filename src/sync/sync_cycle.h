#pragma once
// The cycle every cloud sync runs on: one run at a time under a busy flag, a
// deferred run after a burst of local changes (timed from its first change),
// a periodic run every minute, and the last run's status kept for the
// preferences page. Each sync holds one cycle with its own values.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Sync {

inline constexpr int kPeriodMs = 60000;

// What a run does with the rows that the cloud side deleted. The deletions
// made here always travel: they are the user's.
enum class CloudDeletions {
  HoldMany,  // applied, unless so many that they are held back (HoldsBack)
  Apply,     // applied, however many: the user said so
  Keep,      // none applied: the rows go back into the cloud file
  Rewrite,   // a damaged cloud file replaced by this machine's side, as the user said
};

// One run of a sync whose files are large, in stages, so that the interface
// thread only takes what the run needs of this machine and applies the result:
// begin (on it) takes this machine's data, work (off it) reads, checks and
// merges the files, apply (on it) hands the result to the store, finish (off
// it) writes the files, status (on it) tells the outcome. Work and finish
// touch nothing but the run's own state and the files.
struct Staged {
  std::function<bool()> work;           // false: the run ends here
  std::function<bool()> apply;          // false: this machine's data changed meanwhile
  std::function<void()> finish;
  std::function<std::string()> status;
  // After status: how many deletions of the cloud side the run held back (0:
  // none); nothing when it stopped before its merge.
  std::function<std::optional<std::size_t>()> held;
  // After finish: the cloud file changed between the read and the write, so
  // nothing was written and the run is to be made again from its reading.
  std::function<bool()> again;
  // After status: the damaged cloud file's name when the run stopped at one.
  std::function<std::string()> damaged;
};

// Runs made again in a row when the cloud file keeps changing under them.
inline constexpr int kRunTries = 3;

struct CycleValues {
  std::function<bool()> switched_on;  // the sync's setting
  int delay_ms = 0;                   // from a change notice to its run
  const char* failure = "";           // status of a run whose body threw (a translation key)
  // One run; its status text. confirmed: the user asked for it, so that a
  // run that would delete many rows is not held back.
  std::function<std::string(bool confirmed)> body;
  // Or the run in stages: the deferred and periodic runs then work off the
  // interface thread.
  std::function<Staged(CloudDeletions)> begin;
  // The question told once in a window when a run holds deletions back, its
  // count as {1} (a translation key): the user applies them or keeps the rows.
  const char* held_question = "";
  // The merge base in the data folder, which Forget deletes.
  const char* base_file = "";
};

// The stages one after the other, on this thread: the status.
std::string RunHere(const Staged& run);

// Called on the interface thread after every run of every sync (the open
// preferences window shows the new status lines); none to stop.
void SetRunEnded(std::function<void()> ended);

class Cycle {
 public:
  explicit Cycle(CycleValues values);
  Cycle(const Cycle&) = delete;
  Cycle& operator=(const Cycle&) = delete;

  // One guarded run: "" while another is under way, which is then left alone;
  // otherwise the body's text (the failure text when it threw), kept as the
  // last status.
  std::string Run(bool confirmed = false);
  // The same with the stages' work off the interface thread; the status comes
  // with the end of the run. A run whose data here changed meanwhile is
  // dropped for a deferred one.
  void RunInBackground(bool confirmed = false);
  // The user's answer to the held question: the next run applies the held
  // deletions, or keeps the rows; it starts now unless one is under way.
  void Answer(bool apply);
  // The user's answer to the damaged file's question: the next run replaces
  // it by this machine's side; it starts now unless one is under way.
  void Rewrite();
  // A change notice: arms the deferred run unless the sync is off, a run is
  // under way or a deferred run is already armed.
  void Changed();
  // The deferred run's target: clears the pending flag, runs when switched on.
  void Flush();
  // The periodic target: runs when switched on, then re-arms itself whatever
  // the switch says.
  void Start();

  bool Busy() const { return busy_; }
  bool Pending() const { return pending_; }
  const std::string& LastStatus() const { return last_status_; }
  void ClearStatus() { last_status_.clear(); }
  // The last status, a blank and the tail; the tail alone before any run.
  std::string StatusLine(const std::string& tail) const;

  // The sync was switched off: the base file and the last status go, so that
  // switching it on again merges as a union and deletes nothing.
  void Forget();

  // Back to the state of a fresh start (flags down, no status).
  void Reset();

 private:
  CloudDeletions TakeMode(bool confirmed);
  void Launch(CloudDeletions mode, int tries);
  void End(std::string status, std::optional<std::size_t> held = std::nullopt, std::string damaged = "");
  void AskHeld(std::size_t held);
  void AskDamaged(const std::string& name);

  CycleValues values_;
  bool busy_ = false;
  bool pending_ = false;
  std::string last_status_;
  std::optional<CloudDeletions> answer_;  // for the next run
  std::size_t held_told_ = 0;             // the hold the user was last told of
  std::string damaged_told_;              // the damaged cloud file the user was last told of
  // Close the question about the hold, or the damaged file, while it is shown.
  std::function<void()> close_held_, close_damaged_;
};

}  // namespace Sync
