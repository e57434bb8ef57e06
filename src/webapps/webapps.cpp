#include "webapps/webapps.h"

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
}  // namespace testing

}  // namespace WebApps
