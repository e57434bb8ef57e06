#include "app/profile_lock.h"

#include <memory>
#include <string>

#include "core/settings.h"
#include "platform/files.h"
#include "webapps/webapps.h"

namespace ProfileLock {

namespace {
// Held until the process ends: its descriptor lets the lock go with it.
std::unique_ptr<platform::files::FileLock> mHeld;
}  // namespace

std::filesystem::path LockFile() {
  constexpr const char* kName = "verrou-instance";
  if (!WebApps::IsWebAppProcess()) return Settings::DataFolder() / kName;
  // A web app's in its own folder, which goes with it when it is uninstalled.
  const std::filesystem::path own = WebApps::WebsiteDataFolder(WebApps::SelfID());
  platform::files::MakeFolder(own);
  return own / kName;
}

Taken Take() {
  if (mHeld) return Taken::Yes;
  auto lock = std::make_unique<platform::files::FileLock>(LockFile(), false);
  if (!lock->Held()) return lock->HeldElsewhere() ? Taken::InUse : Taken::NotWritable;
  // A folder the run could not save into would lose every change.
  if (!platform::files::CanWriteIn(Settings::DataFolder())) return Taken::NotWritable;
  mHeld = std::move(lock);
  return Taken::Yes;
}

}  // namespace ProfileLock
