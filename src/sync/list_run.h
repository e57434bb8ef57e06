#pragma once
// One run of a sync of rows (favorites, history) as its stages share it: what
// it found in the cloud folder, the merge, and what it has left to write.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "sync/cloud_files.h"

namespace Sync {

template <class List>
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

  // The base, when the cloud file itself was read and the base file holds
  // what this program writes: otherwise the merge is a union. A cloud file
  // that only its conflict copies stand for has gaps that say nothing of deletions.
  template <class Fault, class Parse>
  std::optional<List> Base(const Fault& fault, const Parse& parse) const {
    if (!cloud.read.ok()) return std::nullopt;
    const std::optional<std::string> text = ReadBaseFile(base_file, fault);
    return text ? std::optional<List>(parse(*text)) : std::nullopt;
  }

  // Once merged: held back (false) when it would delete most of the base,
  // else what changed on each side. Exact comparisons: a change of case
  // alone must travel too.
  bool Judge(const std::optional<List>& base, const List& as_read) {
    if (!confirmed && base && HoldsBack(deletions, base->Size())) {
      outcome = Outcome::HeldBack;
      return false;
    }
    changed_local = merged != local;
    changed_remote = !cloud.read.ok() || merged != as_read;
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

}  // namespace Sync
