#include "webapps/webapps.h"

#include <vector>

#include "core/settings.h"
#include "platform/relaunch.h"
#include "window/main_window.h"

// Web apps are built in their own work; until then a run is always the
// browser's and the list of installed web apps is empty.
namespace WebApps {
namespace {

bool mIsWebApp = false;
std::string mSelfID;
std::string mSelfName;
std::string mBrowserExecutable;  // tests name a harmless program here

struct Installed {
  std::string id, name, url;
};
std::vector<Installed> mInstalled;

const Installed* At(int index) {
  if (index < 0 || index >= static_cast<int>(mInstalled.size())) return nullptr;
  return &mInstalled[static_cast<std::size_t>(index)];
}

}  // namespace

bool IsWebAppProcess() { return mIsWebApp; }

std::string SelfID() { return mIsWebApp ? mSelfID : std::string(); }

std::string SelfName() { return mIsWebApp ? mSelfName : std::string(); }

void OpenSelfWindow() {
  if (!mIsWebApp) return;
  Settings::PendingApp = mSelfID;
  MainWindow::Open();
}

void OpenById(const std::string&) {}

int Count() { return static_cast<int>(mInstalled.size()); }

int IndexOfId(const std::string& id) {
  for (std::size_t i = 0; i < mInstalled.size(); ++i)
    if (mInstalled[i].id == id) return static_cast<int>(i);
  return -1;
}

std::string IdAt(int index) { return At(index) ? At(index)->id : ""; }
std::string NameAt(int index) { return At(index) ? At(index)->name : ""; }
std::string URLAt(int index) { return At(index) ? At(index)->url : ""; }

void RefreshAll() {}

std::string BrowserExecutable() {
  return mBrowserExecutable.empty() ? std::string(platform::relaunch::OwnExecutable()) : mBrowserExecutable;
}

namespace testing {
void SetWebAppProcess(bool on, const std::string& id, const std::string& name) {
  mIsWebApp = on;
  mSelfID = id;
  mSelfName = name;
}

void SetBrowserExecutable(const std::string& path) { mBrowserExecutable = path; }

void AddInstalled(const std::string& id, const std::string& name, const std::string& url) {
  mInstalled.push_back({id, name, url});
}
}  // namespace testing

}  // namespace WebApps
