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
  std::string status;
  std::optional<std::size_t> held;
  try {
    if (values_.begin) {
      const Staged run = values_.begin(TakeMode(confirmed));
      status = RunHere(run);
      if (run.held) held = run.held();
    } else {
      status = values_.body ? values_.body(confirmed) : std::string();
    }
  } catch (...) {
    // Whatever went wrong stops this run only; the next one tries again.
    status = Loc::T(values_.failure);
  }
  End(status, held);
  return status;
}

void Cycle::RunInBackground(bool confirmed) {
  if (!values_.begin) {
    Run(confirmed);
    return;
  }
  if (busy_) return;
  busy_ = true;
  std::shared_ptr<Staged> run;
  try {
    run = std::make_shared<Staged>(values_.begin(TakeMode(confirmed)));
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
  platform::RunOffLoop<int>([run] { return Guarded(run->work); }, [this, run, status](int worked) {
    int applied = worked;
    if (worked == 1) applied = Guarded(run->apply);
    if (worked == 1 && applied == 0) {
      // Changed here meanwhile: nothing was written; a deferred run merges the new data.
      busy_ = false;
      Changed();
      return;
    }
    if (worked < 0 || applied < 0) return End(Loc::T(values_.failure));
    if (worked == 0) return End(status());
    platform::RunOffLoop<int>([run] { return Guarded([&] { run->finish(); return true; }); },
                              [this, run, status](int finished) {
                                if (finished < 0) return End(Loc::T(values_.failure));
                                End(status(), run->held ? run->held() : std::nullopt);
                              });
  });
}

void Cycle::End(std::string status, std::optional<std::size_t> held) {
  busy_ = false;
  last_status_ = std::move(status);
  // Told once per hold, out of the run's end: the question waits for the user.
  if (held && *held != 0 && *held != held_told_ && *values_.held_question)
    platform::CallLater(0, [this, count = *held] { AskHeld(count); });
  if (held) held_told_ = *held;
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
  if (*values_.base_file) platform::files::Delete(Settings::DataFolder() / values_.base_file);
  ClearStatus();
  answer_.reset();
  held_told_ = 0;
}

void Cycle::Reset() {
  busy_ = false;
  pending_ = false;
  last_status_.clear();
  answer_.reset();
  held_told_ = 0;
}

}  // namespace Sync
