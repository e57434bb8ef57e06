#pragma once
// The self-updater.

namespace Updater {

// Starts a silent update check when automatic updates are on and the last
// check is at least 10,800 s old.
void AutoCheckIfDue();
// Checks for a new version; verbose shows the outcome to the user.
void Check(bool verbose);

}  // namespace Updater
