#pragma once
// What the updater does with a downloaded package once its digest matched:
// unpack it (refusing whatever could reach out of the staging folder), find
// the new program in it, read its answer to --version, and swap it in as the
// install's current version. Plain functions on folders and files, run off
// the main loop where they take time.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/archive.h"

namespace Updater {

inline constexpr char kBundleId[] = "rir.ivevodu.vov";
// The argument that makes a run of the program the watch of a new version's start.
inline constexpr char kWatchStartArgument[] = "--watch-start";

struct Unpacked {
  platform::archive::Outcome outcome;
  std::filesystem::path top;  // the first top-level folder holding a "dorv-web" file; empty when none
};

// Unpacks the archive open as fd (read from its start) into staging, which is
// made afresh.
Unpacked UnpackPackage(int fd, const std::filesystem::path& staging, const platform::archive::Limits& limits = {});

// The French failure text for an archive refused (Loc::F is the caller's).
std::string RefusalText(platform::archive::Refusal refusal);

// "<identifier> <version>", the first line of a program's --version answer.
struct VersionAnswer {
  std::string identifier;
  std::string version;
};
VersionAnswer ParseVersionAnswer(const std::string& output);
// The line this program answers to --version.
std::string OwnVersionAnswer();

// 0 when the install root and its versions folder take the swap; 1 when
// this account cannot write there and the new version can only be shown.
int InstallModeFor(const std::filesystem::path& root);

// Whether a version can name a folder: digits, letters, ".", "-" and "_", not "." or "..".
bool SafeVersionName(const std::string& version);

// Moves the unpacked folder to <root>/versions/<version> and points
// <root>/current at it by renaming a new link over the old one, so that
// "current" is whole at every instant. after_step(n) runs after each step
// (for tests that stop the process there). Empty on success, else why not.
std::string SwapIn(const std::filesystem::path& root, const std::filesystem::path& unpacked,
                   const std::string& version, const std::function<void(int step)>& after_step = {});

// After a failed start of the new version: points "current" back at before
// (its earlier target, relative) and removes the new version's folder.
// Empty on success, else why not.
std::string SwapBack(const std::filesystem::path& root, const std::filesystem::path& before,
                     const std::string& version);
// Records before (the earlier target of "current") as root/previous, the
// version to go back to.
std::string KeepPrevious(const std::filesystem::path& root, const std::filesystem::path& before);

// Once "current" names its version again after a failed start: "previous"
// names the version to go back to from it (the rule of PruneVersions), never
// the version in use. Empty on success, else why not.
std::string RestoreWayBack(const std::filesystem::path& root);

// Left in a version's folder by its first window: that version ran well.
inline constexpr char kRanWellMark[] = ".a-bien-demarre";
bool RanWell(const std::filesystem::path& version_folder);

// Once the version "current" names has run cleanly: removes the versions
// other than it and the previous one ("previous" when it names another, else
// the newest of the others that ran well, else the newest of the others), so
// that exactly one way back stays, never one that did not start in place of
// one that did. Folders whose names begin with "." (work in progress) stay.
void PruneVersions(const std::filesystem::path& root);

}  // namespace Updater
