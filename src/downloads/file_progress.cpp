/*
 * Turns progress events into launcher updates and file icons. The first Update that finds the
 * partial file marks the item as shown and requests its icon; later calls only feed the throttled
 * launcher, until Finish clears the mark and sends the last state. SetFileIcon starts the making
 * of the shared icon on first need and queues files until it is ready. The icon state, the queue
 * and the launcher's time are shared by all downloads and have no lock, so the off-loop work uses
 * only its own captured copies.
 */
#include "downloads/file_progress.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app_icon.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "platform/launcher_entry.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/picture.h"

namespace FileProgress {
namespace {

namespace fs = std::filesystem;

constexpr double kUpdateMicros = 250000;
constexpr const char* kDesktopId = "dorv-web.desktop";
constexpr int kIconSize = 512;

// The icon's file is made once per run, off the main loop (its picture is
// encoded and written with a flush); files that want it meanwhile wait.
enum class IconState { kNone, kMaking, kDone };
// kDone also covers a failed write; mIconFile is then empty, files get no icon and no new attempt
// is made.
IconState mIconState = IconState::kNone;
fs::path mIconFile;
std::vector<fs::path> mWaiting;
std::uint64_t mIconRound = 0;  // a reset forgets a file being made
// So far back that the first comparison with the current time always passes the throttle.
constexpr double kLongAgo = -1e18;
double mLastLauncherMicro = kLongAgo;

void SendLauncher() {
  const int count = DownloadManager::ActiveCount();
  const double progress = DownloadManager::ActiveProgress();
  // A negative progress means there is none to show: the count still goes out, with the progress
  // hidden and its value set to 0.
  platform::LauncherEntry::Update(kDesktopId, count, progress < 0 ? 0 : progress, count > 0 && progress >= 0);
}

// A white page with a folded corner, the program's emblem in its middle.
platform::Picture IconPicture() {
  platform::Picture picture(kIconSize, kIconSize);
  picture.Paint([](platform::Graphics& g) {
    // The page is centred in the 512-pixel square: 76 + 360 + 76 across and 24 + 464 + 24 down.
    const double left = 76, top = 24, width = 360, height = 464, fold = 110;
    platform::Path page;
    page.MoveTo(left, top);
    page.LineTo(left + width - fold, top);
    page.LineTo(left + width, top + fold);
    page.LineTo(left + width, top + height);
    page.LineTo(left, top + height);
    page.Close();
    g.SetColor(platform::Color::Hex(0xFFFFFF));
    g.FillPath(page);
    g.SetPenWidth(6);
    g.SetColor(platform::Color::Hex(0xC8CBD2));
    g.StrokePath(page);
    platform::Path corner;
    corner.MoveTo(left + width - fold, top);
    corner.LineTo(left + width - fold, top + fold);
    corner.LineTo(left + width, top + fold);
    corner.Close();
    g.SetColor(platform::Color::Hex(0xE4E6EB));
    g.FillPath(corner);
    g.SetColor(platform::Color::Hex(0xC8CBD2));
    g.StrokePath(corner);
    AppIcon::Paint(g, left + (width - 200) / 2, top + 190, 200);
  });
  return picture;
}

void MakeIcon() {
  // Set before the work starts, so that further files only join the queue and don't start a second
  // icon.
  mIconState = IconState::kMaking;
  auto picture = std::make_shared<const platform::Picture>(IconPicture());
  const fs::path file = Settings::DataFolder() / Settings::OwnDataFile("icone-telechargement.png");
  const std::uint64_t round = mIconRound;
  platform::RunOffLoop<bool>(
      [picture, file] {
        const std::string png = picture->EncodePNG();
        return !png.empty() && platform::files::WriteFileAtomic(file, png);
      },
      [file, round](bool written) {
        // Reset has raised the round since this work began, so the result must not touch the new
        // state or its queue.
        if (round != mIconRound) return;
        mIconState = IconState::kDone;
        mIconFile = written ? file : fs::path();
        std::vector<fs::path> waiting = std::move(mWaiting);
        mWaiting.clear();
        if (!mIconFile.empty())
          for (const fs::path& f : waiting) platform::files::SetCustomIcon(f, mIconFile);
      });
}

}  // namespace

fs::path IconFile() { return mIconFile; }

void SetFileIcon(const fs::path& file, bool on) {
  if (file.empty()) return;
  if (!on) {
    // A file still waiting must leave the queue, or the finished icon would be put on it after it
    // was taken off.
    std::erase(mWaiting, file);
    platform::files::SetCustomIcon(file, {});
    return;
  }
  if (mIconState == IconState::kDone) {
    if (!mIconFile.empty()) platform::files::SetCustomIcon(file, mIconFile);
    return;
  }
  // The file is queued before the work starts, so the closing callback finds it whenever it runs.
  mWaiting.push_back(file);
  if (mIconState == IconState::kNone) MakeIcon();
}

void Update(DownloadItem& item) {
  const double now = static_cast<double>(platform::MonotonicMicros());
  if (!item.ProgressShown) {
    // The mark stays off until the partial file exists, so the next event tries again.
    if (item.Target.empty() || !platform::files::Exists(item.Target)) return;
    item.ProgressShown = true;
    item.LastProgressMicro = kLongAgo;
    SetFileIcon(item.Target, true);
  }
  // An item's time is stored even if the shared throttle below then stops the call. Nothing is
  // lost, since SendLauncher reads the overall figures afresh each time.
  if (now - item.LastProgressMicro < kUpdateMicros) return;
  item.LastProgressMicro = now;
  // Several downloads together still reach the launcher four times a second at most.
  if (now - mLastLauncherMicro < kUpdateMicros) return;
  mLastLauncherMicro = now;
  SendLauncher();
}

void Finish(DownloadItem& item, bool completed) {
  if (!item.ProgressShown) return;
  // Makes a second Finish do nothing, and lets a later Update show the item again if it resumes.
  item.ProgressShown = false;
  item.LastProgressMicro = 0;
  if (completed) SetFileIcon(item.Target, false);
  // The end always reaches the launcher: its count drops at once.
  mLastLauncherMicro = static_cast<double>(platform::MonotonicMicros());
  SendLauncher();
}

namespace testing {
void Reset() {
  mIconFile.clear();
  mIconState = IconState::kNone;
  mWaiting.clear();
  // Raised, not set back to zero, so that work from an earlier round can't match the current one.
  ++mIconRound;
  mLastLauncherMicro = kLongAgo;
}
}  // namespace testing

}  // namespace FileProgress
