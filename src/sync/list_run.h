#pragma once
// One run of a sync of rows (favorites, history) as its stages share it: what
// it found in the cloud folder, the merge, and what it has left to write.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "sync/cloud_files.h"
#include "sync/sync_cycle.h"

namespace Sync {

// SameRemote tells a merged list that the cloud file need not be written for.
template <class List, class SameRemote = std::equal_to<List>>
struct ListRun {
  enum class Outcome { Stopped, FirstPush, PushFailed, HeldBack, Merged, WriteFailed };

  bool confirmed = false;  // the user asked for it: no deletion is held back
  std::optional<std::filesystem::path> folder;
  std::filesystem::path base_file;
  CloudRead cloud;
  Outcome outcome = Outcome::Stopped;
  List local;  // this machine's side as the files carry it
  List merged;
  std::size_t deletions = 0;
  bool changed_local = false, changed_remote = false;
  // Off the interface thread: what the kind changes in the base before the merge, if anything.
  std::function<void(List&)> adjust_base;

  // On the interface thread: the cloud folder and the base file in the data folder.
  void Open(bool asked, const char* base_name) {
    confirmed = asked;
    folder = RemoteFolder();
    base_file = Settings::DataFolder() / base_name;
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
        return HeldBack(deletions);
      case Outcome::Merged:
        break;
    }
    const char* text = changed_local || changed_remote ? texts.synced : texts.same;
    return texts.merged_counted ? counted(text, merged.Size()) : Loc::T(text);
  }

  // Off the interface thread: the cloud file; false when it is there but
  // cannot be read, which is neither absent nor empty: a push or a merge
  // against it would delete every other machine's rows.
  template <class Fault>
  bool ReadCloud(const char* name, const Fault& fault) {
    cloud = ReadCloudFile(folder, name, fault);
    return cloud.problem == CloudRead::Problem::None;
  }

  // Off the interface thread, once the cloud file is read and this machine's
  // side taken: with no cloud file yet, this machine's side is pushed.
  // Otherwise the cloud's rows (with those of its conflict copies that it
  // lacks, added), the base and the merge; false when the run is held back
  // for what it would delete, else what changed on each side. The base counts
  // only when the cloud file itself was read and the base file holds what
  // this program writes: the merge is otherwise a union (the gaps of the
  // conflict copies standing for a cloud file say nothing of deletions).
  template <class Parse, class AddMissing, class MergeFn, class Fault>
  bool MergeFiles(const Parse& parse, const AddMissing& add_missing, const MergeFn& merge, const Fault& fault) {
    if (cloud.FirstPush()) {
      outcome = Outcome::FirstPush;
      return true;
    }
    const List as_read = parse(cloud.read.data);
    List remote = as_read;
    for (const ConflictCopy& copy : cloud.copies) add_missing(remote, parse(copy.text));
    std::optional<List> base;
    if (cloud.read.ok())
      if (const std::optional<std::string> text = ReadBaseFile(base_file, fault)) base = parse(*text);
    if (base && adjust_base) adjust_base(*base);
    merged = merge(local, remote, base ? &*base : nullptr, &deletions);
    if (!confirmed && base && HoldsBack(deletions, base->Size())) {
      outcome = Outcome::HeldBack;
      return false;
    }
    // Exact comparisons: a change of case alone must travel too.
    changed_local = merged != local;
    changed_remote = !cloud.read.ok() || !SameRemote()(merged, as_read);
    outcome = Outcome::Merged;
    return true;
  }

  // Off the interface thread: the cloud file when it changed (this machine's
  // side on a first push), then the base; format gives a file's text.
  template <class Format>
  void Write(const Format& format) {
    const bool first = outcome == Outcome::FirstPush;
    const List& written = first ? local : merged;
    if ((first || changed_remote) && !WriteSyncFile(cloud.file, format(written))) {
      outcome = first ? Outcome::PushFailed : Outcome::WriteFailed;
      return;
    }
    // Their rows are in the cloud file now.
    if (!first) TrashConflictCopies(cloud.copies);
    WriteSyncFile(base_file, format(written));
  }
};

// The stages of run: work and apply as the sync has them, the files written
// as format gives their text, the status as the sync tells it.
template <class Run, class Work, class Apply, class Format, class Status>
Staged StagesOf(std::shared_ptr<Run> run, Work work, Apply apply, Format format, Status status) {
  return {.work = [run, work] { return work(*run); },
          .apply = [run, apply] { return apply(*run); },
          .finish = [run, format] { run->Write(format); },
          .status = [run, status] { return status(*run); }};
}

}  // namespace Sync
