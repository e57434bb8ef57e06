/*
 * Holds the one set of hooks that the whole process shares and calls each only when it is set, so
 * the stores can report without checking.
 */
#include "core/store_hooks.h"

#include "core/data_folder.h"
#include "platform/files.h"

namespace Settings {
namespace {

StoreHooks gHooks;

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void SetStoreHooks(StoreHooks hooks) { gHooks = std::move(hooks); }

const StoreHooks& CurrentStoreHooks() { return gHooks; }

bool InWebAppProcess() { return gHooks.isWebAppProcess && gHooks.isWebAppProcess(); }
// Without a folder the name comes back unchanged; with folder "app1", "x.txt" becomes
// "app1/x.txt", relative to the data folder. The folder is made first so that a write can follow.
std::string OwnDataFile(const std::string& fileName) {
  const std::string folder = gHooks.ownFolder ? gHooks.ownFolder() : std::string();
  if (folder.empty()) return fileName;
  platform::files::MakeFolder(DataFolder() / folder);
  return folder + "/" + fileName;
}

void TellLoaded() { Call(gHooks.loaded); }
void TellSettingsWritten() { Call(gHooks.settingsWritten); }
void TellHistoryWritten() { Call(gHooks.historyWritten); }
void TellHistoryCleared() { Call(gHooks.historyCleared); }
void TellSaveFailed(const std::string& message) {
  if (gHooks.saveFailed) gHooks.saveFailed(message);
}

void TellFilesDamaged(const std::string& message) {
  if (gHooks.filesDamaged) gHooks.filesDamaged(message);
}

}  // namespace Settings
