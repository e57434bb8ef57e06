#pragma once
// One run of a sync of rows (favorites, history) as its stages share it: what
// it found in the cloud folder, the merge, and what it has left to write.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/loop.h"
#include "sync/cloud_files.h"
#include "sync/sync_cycle.h"

namespace Sync {

// SameRemote tells a merged list that the cloud file need not be written for.
template <class List, class SameRemote = std::equal_to<List>>
struct ListRun {
  // Replaced: another machine's write came between the read and the write, so nothing was written.
  enum class Outcome { Stopped, FirstPush, PushFailed, HeldBack, Merged, WriteFailed, Replaced };

  CloudDeletions deletions = CloudDeletions::HoldMany;
  std::optional<std::filesystem::path> folder;
  std::filesystem::path base_file;
  std::optional<std::string> base_text;  // before its end line, when it holds what this program writes
  Seal base_seal;
  // The cloud file as this machine read it before its last write of it
  // (PriorFileOf the base): what that write and any other machine's made at
  // once both started from, against which their conflict copies weigh.
  std::filesystem::path prior_file;
  std::optional<std::string> prior_text;
  bool rewriting = false;  // the damaged cloud file is replaced by this machine's side
  CloudRead cloud;
  Outcome outcome = Outcome::Stopped;
  List local;   // this machine's side as the files carry it
  List merged;  // this machine's side after the run
  // What the cloud file gets instead, while deletions of the cloud side are held back here.
  std::optional<List> to_cloud;
  // The conflict copies each of whose rows is in the merge or older than what won.
  std::vector<ConflictCopy> settled_copies;
  // This machine's time when the run began (whole seconds since 1970): no
  // stamp of the cloud side counts as later, and the rows changed here that
  // carry no time of their own take it.
  std::int64_t edited = 0;
  std::size_t held = 0;
  std::uint64_t removed = 0;  // the users' deletions the cloud file counts after the run
  bool changed_local = false, changed_remote = false;
  // Off the interface thread: what the kind changes in the base before the merge, if anything.
  std::function<void(List&)> adjust_base;
  // Off the interface thread, for a kind whose rows carry edit times: each
  // stamp of a list read as the limit takes it (StampLimit): no stamp read
  // counts as later than this run's now, nor one of a cloud file as later
  // than when that file came here, nor as made by a clock ahead of this one's.
  std::function<void(List&, const StampLimit&)> cap;

  // On the interface thread: the cloud folder and the base file in the data folder.
  void Open(CloudDeletions mode, const char* base_name) {
    deletions = mode;
    folder = RemoteFolder();
    base_file = Settings::DataFolder() / base_name;
    prior_file = PriorFileOf(base_file);
    const double at = platform::WallSeconds();
    edited = std::isfinite(at) ? static_cast<std::int64_t>(std::floor(at)) : 0;
  }

  // The damaged cloud file's name when the run stopped at one; empty otherwise.
  std::string Damaged() const {
    return outcome == Outcome::Stopped && cloud.problem == CloudRead::Problem::Damaged
               ? cloud.file.filename().string()
               : std::string();
  }

  // After the run: the deletions it held back, nothing when it stopped before its merge.
  std::optional<std::size_t> Held() const {
    if (outcome != Outcome::Merged && outcome != Outcome::HeldBack) return std::nullopt;
    return held;
  }

  // A sync's status texts (translation keys); counted ones end with " (" and
  // get the count and ")." appended.
  struct Texts {
    const char* failure;   // the cloud file cannot be read
    const char* fetching;  // a sync tool is still fetching it
    const char* pushed;    // counted
    const char* write_failed;
    const char* synced;
    const char* same;
    bool merged_counted;  // synced and same are counted too
  };
  // On the interface thread: the run's status line.
  std::string Status(const Texts& texts) const {
    const auto counted = [](const char* text, std::size_t n) {
      return Loc::T(text) + Numbers::Str(static_cast<std::int64_t>(n)) + ").";
    };
    const std::string stop = StopText(cloud, Loc::T(texts.failure), Loc::T(texts.fetching));
    switch (outcome) {
      case Outcome::Stopped:
        return stop;
      case Outcome::FirstPush:
        return counted(texts.pushed, local.Size());
      case Outcome::PushFailed:
      case Outcome::WriteFailed:
        return Loc::T(texts.write_failed);
      case Outcome::HeldBack:
        return HeldBack(held);
      case Outcome::Replaced:
        return Loc::F(
            "Le fichier « {1} » a changé dans le dossier cloud pendant la synchronisation : elle va reprendre.",
            cloud.file.filename().string());
      case Outcome::Merged:
        break;
    }
    const char* text = changed_local || changed_remote ? texts.synced : texts.same;
    return texts.merged_counted ? counted(text, merged.Size()) : Loc::T(text);
  }

  // Off the interface thread: the base file, then the cloud file; false when
  // that is there but cannot be read, which is neither absent nor empty: a
  // push or a merge against it would delete every other machine's rows. Once
  // the base has an end line, the cloud file must have one too.
  template <class Fault>
  bool ReadCloud(const char* name, const Fault& fault) {
    base_text = ReadBaseFile(base_file, fault, &base_seal);
    prior_text = ReadBaseFile(prior_file, fault, nullptr);
    cloud = ReadCloudFile(folder, name, fault, base_text && base_seal.present);
    if (cloud.problem == CloudRead::Problem::Damaged && deletions == CloudDeletions::Rewrite) {
      // The user said: this machine's side goes out as on a first push.
      cloud.problem = CloudRead::Problem::None;
      rewriting = true;
    }
    return cloud.problem == CloudRead::Problem::None;
  }

  // Off the interface thread, once the cloud file is read and this machine's
  // side taken: with no cloud file yet, this machine's side is pushed.
  // Otherwise the cloud's rows (with those of its conflict copies: merged
  // against the prior read when add_missing takes one, else those the cloud
  // lacks, added), the base and the merge, and what changed on each side. The
  // base counts only when the cloud file itself was read and the base file
  // holds what this program writes: the merge is otherwise a union (the gaps
  // of the conflict copies standing for a cloud file say nothing of
  // deletions). The deletions made here are the user's and travel; those of
  // the cloud side that no user's deletion counted in the cloud file accounts
  // for are held back here when many, while the rest of the merge goes
  // ahead both ways.
  template <class Parse, class AddMissing, class MergeFn>
  bool MergeFiles(const Parse& parse, const AddMissing& add_missing, const MergeFn& merge) {
    if (cloud.FirstPush()) {
      outcome = Outcome::FirstPush;
      return true;
    }
    const auto read = [&](std::string_view text, const Arrival* arrival = nullptr) {
      List list = parse(text);
      if (cap) cap(list, LimitOf(edited, arrival));
      return list;
    };
    const List as_read = read(cloud.read.data, &cloud.arrival);
    List remote = as_read;
    std::optional<List> prior;
    if constexpr (std::is_invocable_v<AddMissing, List&, const List&, const List*>)
      if (prior_text && !cloud.copies.empty()) prior = read(*prior_text);
    for (const ConflictCopy& copy : cloud.copies)
      if (AddTo(add_missing, remote, read(copy.text, &copy.arrival), prior ? &*prior : nullptr))
        settled_copies.push_back(copy);
    std::optional<List> base;
    if (cloud.read.ok() && base_text) base = read(*base_text);
    if (base && adjust_base) adjust_base(*base);
    Deletions counted;
    merged = merge(local, remote, base ? &*base : nullptr, &counted);
    // The users' deletions the cloud file counts, or a conflict copy standing
    // with it: a user's deletion in a file set aside is still theirs.
    std::uint64_t shared_removed = cloud.seal.removed;
    for (const ConflictCopy& copy : cloud.copies) shared_removed = std::max(shared_removed, copy.removed);
    // The users' deletions since this machine's last agreement with the cloud file.
    const std::uint64_t theirs = base && shared_removed > base_seal.removed ? shared_removed - base_seal.removed : 0;
    const std::size_t unexplained = counted.there > theirs ? counted.there - static_cast<std::size_t>(theirs) : 0;
    // Those the user applied at their word are the user's too: the other
    // machines, holding them back as well, apply them at their next run.
    removed = shared_removed + counted.here + (deletions == CloudDeletions::Apply ? unexplained : 0);
    const bool keep = deletions == CloudDeletions::Keep && counted.there > 0;
    const bool holds = deletions == CloudDeletions::HoldMany || deletions == CloudDeletions::Rewrite;
    const bool hold = holds && base && HoldsBack(unexplained, base->Size());
    if (keep || hold) {
      // The rows the cloud side lost stay here, with every other change of the merge.
      List back = remote;
      AddTo(add_missing, back, local, nullptr);
      List kept = merge(local, back, &*base, nullptr);
      if (hold) {
        to_cloud = std::move(merged);
        held = counted.there;
      }
      merged = std::move(kept);
    }
    // Exact comparisons: a change of case alone must travel too.
    changed_local = merged != local;
    changed_remote = !cloud.read.ok() || !cloud.seal.present || removed != cloud.seal.removed ||
                     !SameRemote()(to_cloud ? *to_cloud : merged, as_read);
    outcome = hold ? Outcome::HeldBack : Outcome::Merged;
    return true;
  }

  template <class AddMissing>
  static bool AddTo(const AddMissing& add_missing, List& remote, const List& copy, const List* before) {
    if constexpr (std::is_invocable_v<AddMissing, List&, const List&, const List*>)
      return add_missing(remote, copy, before);
    else
      return add_missing(remote, copy);
  }

  // Off the interface thread: the cloud file when it changed (this machine's
  // side on a first push), then the base; format gives a file's text.
  // The base gets this machine's side, with the cloud file's count of
  // deletions: held deletions stay deletions of the cloud side. Nothing is
  // written when the cloud file is no longer the one read: the run is Replaced.
  template <class Format>
  void Write(const Format& format) {
    const bool first = outcome == Outcome::FirstPush;
    const List& written = first ? local : merged;
    const List& shared = to_cloud ? *to_cloud : written;
    if (first || changed_remote) {
      if (MarkOf(cloud.file) != cloud.mark) {
        outcome = Outcome::Replaced;
        return;
      }
      // Kept for the user: the file stood for other machines' rows.
      if (rewriting && !cloud.refused.empty())
        WriteSyncFile(SetAsideFileOf(base_file, cloud.file, edited), cloud.refused);
      WriteSyncFile(prior_file, Sealed(cloud.read.ok() ? cloud.read.data : std::string(), cloud.seal.removed));
      if (!WriteSyncFile(cloud.file, Sealed(format(shared), removed))) {
        outcome = first ? Outcome::PushFailed : Outcome::WriteFailed;
        return;
      }
    }
    // Their rows are in the cloud file now, or older than what won there.
    if (!first) TrashConflictCopies(settled_copies);
    WriteSyncFile(base_file, Sealed(format(written), removed));
  }
};

// The stages of run: work and apply as the sync has them, the files written
// as format gives their text, the status as the sync tells it.
template <class Run, class Work, class Apply, class Format, class Status>
Staged StagesOf(std::shared_ptr<Run> run, Work work, Apply apply, Format format, Status status) {
  return {.work = [run, work] { return work(*run); },
          .apply = [run, apply] { return apply(*run); },
          .finish = [run, format] { run->Write(format); },
          .status = [run, status] { return status(*run); },
          .held = [run] { return run->Held(); },
          .again = [run] { return run->outcome == Run::Outcome::Replaced; },
          .damaged = [run] { return run->Damaged(); }};
}

}  // namespace Sync
