#include "sync/sync_cycle.h"

#include <memory>
#include <utility>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "sync/cloud_files.h"

namespace Sync {

namespace {

std::function<void()>& RunEnded() {
  static std::function<void()> ended;
  return ended;
}

// A stage that threw: -1, so that the run ends with its failure text.
int Guarded(const std::function<bool()>& stage) {
  try {
    return stage() ? 1 : 0;
  } catch (...) {
    return -1;
  }
}

}  // namespace

void SetRunEnded(std::function<void()> ended) { RunEnded() = std::move(ended); }

std::string RunHere(const Staged& run) {
  if (run.work() && run.apply()) run.finish();
  return run.status();
}

Cycle::Cycle(CycleValues values) : values_(std::move(values)) {}

CloudDeletions Cycle::TakeMode(bool confirmed) {
  const std::optional<CloudDeletions> answer = std::exchange(answer_, std::nullopt);
  if (confirmed) return CloudDeletions::Apply;
  return answer.value_or(CloudDeletions::HoldMany);
}

std::string Cycle::Run(bool confirmed) {
  if (busy_) return "";
  busy_ = true;
  std::string status, damaged;
  std::optional<std::size_t> held;
  bool again = false;
  try {
    if (values_.begin) {
      const CloudDeletions mode = TakeMode(confirmed);
      for (int tries = 1;; ++tries) {
        const Staged run = values_.begin(mode);
        status = RunHere(run);
        if (run.held) held = run.held();
        if (run.damaged) damaged = run.damaged();
        again = run.again && run.again();
        if (!again || tries >= kRunTries) break;
      }
    } else {
      status = values_.body ? values_.body(confirmed) : std::string();
    }
  } catch (...) {
    // Whatever went wrong stops this run only; the next one tries again.
    status = Loc::T(values_.failure);
  }
  End(status, held, damaged);
  if (again) Changed();
  return status;
}

void Cycle::RunInBackground(bool confirmed) {
  if (!values_.begin) {
    Run(confirmed);
    return;
  }
  if (busy_) return;
  Launch(TakeMode(confirmed), 1);
}

void Cycle::Launch(CloudDeletions mode, int tries) {
  busy_ = true;
  std::shared_ptr<Staged> run;
  try {
    run = std::make_shared<Staged>(values_.begin(mode));
  } catch (...) {
    End(Loc::T(values_.failure));
    return;
  }
  auto status = [this, run] {
    try {
      return run->status();
    } catch (...) {
      return Loc::T(values_.failure);
    }
  };
  // The cycles are the syncs' module state and live as long as the program.
  platform::RunOffLoop<int>([run] { return Guarded(run->work); }, [this, run, status, mode, tries](int worked) {
    int applied = worked;
    if (worked == 1) applied = Guarded(run->apply);
    if (worked == 1 && applied == 0) {
      // Changed here meanwhile: nothing was written; a deferred run merges the new data.
      busy_ = false;
      Changed();
      return;
    }
    if (worked < 0 || applied < 0) return End(Loc::T(values_.failure));
    if (worked == 0) return End(status(), std::nullopt, run->damaged ? run->damaged() : std::string());
    platform::RunOffLoop<int>([run] { return Guarded([&] { run->finish(); return true; }); },
                              [this, run, status, mode, tries](int finished) {
                                if (finished < 0) return End(Loc::T(values_.failure));
                                if (run->again && run->again()) {
                                  // Another machine wrote the cloud file meanwhile: read and merge again.
                                  if (tries < kRunTries) return Launch(mode, tries + 1);
                                  End(status());
                                  return Changed();
                                }
                                End(status(), run->held ? run->held() : std::nullopt);
                              });
  });
}

void Cycle::End(std::string status, std::optional<std::size_t> held, std::string damaged) {
  busy_ = false;
  last_status_ = std::move(status);
  const bool hold_changed = held && *held != held_told_;
  const bool damage_changed = (held || !damaged.empty()) && damaged != damaged_told_;
  if (held) held_told_ = *held;
  // Told once while the file stays damaged; a run that gets to its merge ends that.
  if (!damaged.empty())
    damaged_told_ = damaged;
  else if (held)
    damaged_told_.clear();
  // A question still shown about a hold or a damaged file that this run ended
  // goes, and its closing answers nothing: what it asked of is no longer told.
  if (hold_changed && close_held_) std::exchange(close_held_, {})();
  if (damage_changed && close_damaged_) std::exchange(close_damaged_, {})();
  // Told once per hold, out of the run's end: the question waits for the user.
  if (hold_changed && *held != 0 && *values_.held_question)
    platform::CallLater(0, [this, count = *held] { AskHeld(count); });
  if (damage_changed && !damaged.empty()) platform::CallLater(0, [this, damaged] { AskDamaged(damaged); });
  if (RunEnded()) RunEnded()();
}

void Cycle::AskHeld(std::size_t held) {
  // A later run may have ended the hold meanwhile ("Synchroniser maintenant", the sync switched off).
  if (!values_.switched_on() || held_told_ != held) return;
  platform::dialogs::Question question{
      Loc::F(values_.held_question, Numbers::Str(static_cast<std::int64_t>(held))),
      Loc::T("Les supprimer aussi sur cet ordinateur, ou les garder et les remettre dans le dossier cloud ?"),
      {Loc::T("Supprimer"), Loc::T("Garder")}};
  // It comes of a run, not of the user: a key meant for a field never deletes,
  // and the windows stay the user's while it waits.
  question.unasked = true;
  question.on_shown = [this](std::function<void()> close) { close_held_ = std::move(close); };
  // A question of an earlier hold goes: its count no longer holds.
  if (auto close = std::exchange(close_held_, nullptr)) close();
  // The cycles are the syncs' module state and live as long as the program.
  platform::dialogs::AskLater(question, nullptr, [this, held](int answer) {
    if (!values_.switched_on() || held_told_ != held) return;
    close_held_ = nullptr;
    Answer(answer == 0);
  });
}

void Cycle::AskDamaged(const std::string& name) {
  // A later run may have found it sound again, or the sync was switched off.
  if (!values_.switched_on() || damaged_told_ != name) return;
  platform::dialogs::Question question{
      .message = Loc::F("Le fichier « {1} » du dossier cloud est endommagé : rien n'a été modifié.", name),
      .explanation = Loc::T("Le remplacer par les données de cet ordinateur ? Vos autres ordinateurs les recevront."),
      .buttons = {Loc::T("Remplacer"), Loc::T("Plus tard")},
      .on_shown = [this](std::function<void()> close) { close_damaged_ = std::move(close); }};
  // It comes of a run, not of the user: a key meant for a field never replaces anything.
  question.unasked = true;
  if (auto close = std::exchange(close_damaged_, nullptr)) close();
  platform::dialogs::AskLater(question, nullptr, [this, name](int answer) {
    close_damaged_ = nullptr;
    if (answer == 0 && values_.switched_on() && damaged_told_ == name) Rewrite();
  });
}

void Cycle::Rewrite() {
  answer_ = CloudDeletions::Rewrite;
  if (values_.switched_on()) RunInBackground();
}

void Cycle::Answer(bool apply) {
  answer_ = apply ? CloudDeletions::Apply : CloudDeletions::Keep;
  if (values_.switched_on()) RunInBackground();
}

void Cycle::Changed() {
  if (!values_.switched_on() || busy_ || pending_) return;
  pending_ = true;
  // The cycles are the syncs' module state and live as long as the program.
  platform::CallLater(values_.delay_ms, [this] { Flush(); });
}

void Cycle::Flush() {
  pending_ = false;
  if (values_.switched_on()) RunInBackground();
}

void Cycle::Start() {
  if (values_.switched_on()) RunInBackground();
  platform::CallLater(kPeriodMs, [this] { Start(); });
}

std::string Cycle::StatusLine(const std::string& tail) const {
  return last_status_.empty() ? tail : last_status_ + " " + tail;
}

void Cycle::Forget() {
  if (*values_.base_file) {
    platform::files::Delete(Settings::DataFolder() / values_.base_file);
    platform::files::Delete(PriorFileOf(Settings::DataFolder() / values_.base_file));
  }
  ClearStatus();
  answer_.reset();
  held_told_ = 0;
  damaged_told_.clear();
}

void Cycle::Reset() {
  busy_ = false;
  pending_ = false;
  last_status_.clear();
  answer_.reset();
  held_told_ = 0;
  damaged_told_.clear();
}

}  // namespace Sync
