#pragma once
// The self-updater: one module for the run that looks for a newer version
// (on a schedule or when asked), reads and verifies the signed manifest,
// offers the version, downloads the package into the install root, verifies
// and unpacks it off the loop, and swaps it in. The update window shows the
// stage as its page and acts only through the operations below.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Updater {

// Update stages, each also the update window's page.
enum Stage : int {
  kOffer = 0,
  kDownloading = 1,
  kPreparing = 2,
  kReady = 3,
  kUpToDate = 4,
  kFailed = 5,
  kChecking = 6,
};

// Read by the window as they stand.
extern std::string NewVersion;
extern std::string NewDate;
extern std::vector<std::string> NewNotes;
extern std::string ErrText;
extern double SpeedBps;

// ---- check cycle ----
// Starts a silent check when automatic updates are on and the last check is
// at least 10,800 s old.
void AutoCheckIfDue();
// Starts a check; a manual one shows every outcome.
void Check(bool manual);
// Ends the busy work as a failure (nothing when no work is under way).
void Fail(const std::string& message, bool retry_download);
bool Busy();

// ---- for the window ----
int CurrentStage();
void SetStage(int stage);
void OpenWindow();
// Whether what the window shows comes of the updater's own doing (a check it
// started by itself, a new version that could not start), not of the user's.
bool OpensUnasked();
void WindowClosed();
double Percent();
std::int64_t ReceivedBytes();
std::int64_t TotalBytes();
int StepState(int index);
bool HasPage();
void OpenDownloadPage();
void RevealDownloaded();
void SkipThisVersion();
void Retry();

// ---- download ----
void StartDownload();
void PollDownload();
void CancelDownload();

// ---- installation ----
// 0: the install root is writable and the new version is swapped in; 1: it
// is not, and the unpacked version is shown in the file manager.
int InstallMode();
void InstallNow();
// At a normal quit after a full start: once the version in use has run
// cleanly, only it and the previous one are kept.
void RanCleanly();

// ---- the start of a new version ----
// The run that "Redémarrer maintenant" leaves behind (--watch-start), in the
// version updated from: starts the version "current" names and waits until
// its first window has shown. When it ends or shows none within wait_ms,
// "current" names this version again, which starts with the tabs that were
// open and tells why (ReportFailedStart). The exit status for main().
int WatchStart(int wait_ms = 120000);
// The first window of the run is on screen: the version in use counts as good.
void FirstWindowShown();
// At start: a new version that could not start and gave its place back to
// this one is told of in the update window.
void ReportFailedStart();

// The update window, which lives above: shows it, making one when none is
// open. Supplied at start-up.
void SetWindowOpener(std::function<void()> open);

namespace testing {
// The update feed's address and key in place of the built-in ones.
void Configure(const std::string& url, const std::string& key_hex);
// Back to the start of a run: every field at its default, work dropped.
void Reset();
// Called with the program to start instead of relaunching and quitting; answers
// "" when it started, else why not.
void SetRelaunchHook(std::function<std::string(const std::filesystem::path& program)> hook);
bool ManualCheck();
// As after the user's own check: the window opens as asked for.
void SetManualCheck(bool manual);
// The download's counts and the checklist as a window would find them.
void SetProgress(std::int64_t received, std::int64_t total, const std::vector<int>& steps);
void SetPage(const std::string& url);
void SetPackage(const std::string& url, std::int64_t size);
// The most taken of a package whose size is not announced (0: the usual bound).
void SetPackageBound(std::int64_t bytes);
}  // namespace testing

}  // namespace Updater
