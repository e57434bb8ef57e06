// Keeping web apps usable: starting one, rebuilding those made by another
// version of the program, and removing one.
#include <algorithm>
#include <cctype>

#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/off_loop.h"
#include "platform/process.h"
#include "platform/process_scan.h"
#include "webapps/webapps.h"

namespace WebApps {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

constexpr char kVersion[] = DORV_VERSION;
// How long an uninstall waits for the web app's processes to end before it
// removes their website data for the last time.
constexpr int kEndWaitMs = 15000;

fs::path ProgramsOf(const fs::path& bundle) { return bundle / "Contents/MacOS"; }

bool UpToDate(const fs::path& bundle) {
  files::ReadResult identity = files::ReadFile(IdentityFile(bundle));
  if (!identity.ok()) return false;
  std::vector<std::string> lines = Text::Lines(identity.data);
  if (lines.size() < 4 || Text::Trim(lines[3]) != kVersion) return false;
  // Linked to another copy of the program (moved or installed elsewhere).
  std::error_code ec;
  const fs::path target = fs::read_symlink(ProgramsOf(bundle) / "dorv-web", ec);
  return !ec && target == fs::absolute(BrowserExecutable(), ec);
}

// The folder with its identity file and link, and the launcher and icon the
// desktop shows it by (a web app made before those were written lacks them).
bool Complete(const fs::path& bundle, const std::string& id) {
  std::error_code ec;
  return files::IsDirectory(bundle) && files::Exists(IdentityFile(bundle)) &&
         fs::exists(ProgramsOf(bundle) / "dorv-web", ec) && files::Exists(LauncherFile(id)) &&
         files::Exists(IconFile(id, 512));
}

}  // namespace

void OpenById(const std::string& id) {
  const int row = IndexOfId(id);
  if (row < 0) return;
  std::optional<fs::path> bundle = BundleOf(row);
  const InstalledList& list = Installed();
  const auto at = static_cast<std::size_t>(row);
  if (!bundle || !IsSafeBundleName(list.files[at])) return;
  if (!Complete(*bundle, id) && !BuildBundle(id, list.names[at], list.urls[at], *bundle).empty()) return;
  platform::process::StartDetached({(ProgramsOf(*bundle) / "dorv-web").string()});
}

bool IsRunning(const fs::path& bundle) {
  return !platform::process_scan::LaunchedFrom(ProgramsOf(bundle)).empty();
}

void RefreshAll() {
  Load();
  for (int row = 0; row < Count(); ++row) {
    try {
      std::optional<fs::path> bundle = BundleOf(row);
      const InstalledList& list = Installed();
      const auto at = static_cast<std::size_t>(row);
      if (!bundle || !IsSafeBundleName(list.files[at])) continue;
      // A deleted web app is built again only when it is opened.
      if (!files::IsDirectory(*bundle)) continue;
      if (Complete(*bundle, list.ids[at]) && UpToDate(*bundle)) continue;
      if (IsRunning(*bundle)) continue;
      BuildBundle(list.ids[at], list.names[at], list.urls[at], *bundle);
    } catch (const std::exception&) {
      // One web app's trouble leaves the others alone.
    }
  }
}

bool Uninstall(int index) {
  Load();
  if (index < 0 || index >= Count()) return false;
  const auto row = static_cast<std::size_t>(index);
  const std::string id = Installed().ids[row];
  std::optional<fs::path> bundle = BundleOf(index);
  std::vector<int> ending;
  if (bundle && IsSafeBundleName(Installed().files[row]) && files::IsDirectory(*bundle)) {
    ending = platform::process_scan::LaunchedFrom(ProgramsOf(*bundle));
    // The engine's network and page processes are its children: they end on
    // their own once it has, and write its website data until then. Known
    // only while it runs: an ended parent's children go to another.
    const std::vector<int> helpers = platform::process_scan::DescendantsOf(ending);
    for (int pid : ending) platform::process_scan::Terminate(pid);
    ending.insert(ending.end(), helpers.begin(), helpers.end());
    files::Delete(*bundle);
  }
  RemoveRow(index);
  Save();
  // No other web app may share the launcher, icons, website data or the
  // window's frame file.
  if (IndexOfId(id) < 0) {
    files::Delete(LauncherFile(id));
    for (int size : kIconSizes) files::Delete(IconFile(id, size));
    const fs::path data = WebsiteDataFolder(id);
    files::Delete(data);
    // What a process still writing puts back goes once they have all ended,
    // off the main loop, which they may take a while to do on a busy machine.
    if (!ending.empty())
      platform::RunOffLoop(
          [ending, data] {
            platform::process_scan::WaitForEnd(ending, kEndWaitMs);
            files::Delete(data);
          },
          [] {});
    std::string frame_id = id;
    frame_id.erase(std::remove(frame_id.begin(), frame_id.end(), '/'), frame_id.end());
    files::Delete(Settings::DataFolder() / ("webapp-cadre-" + frame_id + ".txt"));
    // Older versions kept the instance lock of a web app beside the browser's, not in its own folder.
    std::string lock_id = id;
    for (char& c : lock_id)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    files::Delete(Settings::DataFolder() / ("verrou-instance-" + lock_id));
  }
  return true;
}

}  // namespace WebApps
