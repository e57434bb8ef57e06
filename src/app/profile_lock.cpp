#include "app/profile_lock.h"

#include <cctype>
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
  std::string name = "verrou-instance";
  if (WebApps::IsWebAppProcess()) {
    name += '-';
    for (char c : WebApps::SelfID()) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return Settings::DataFolder() / name;
}

bool Take() {
  if (mHeld) return true;
  auto lock = std::make_unique<platform::files::FileLock>(LockFile(), false);
  if (!lock->Held()) return false;
  mHeld = std::move(lock);
  return true;
}

}  // namespace ProfileLock
