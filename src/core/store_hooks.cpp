#include "core/store_hooks.h"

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
void TellLoaded() { Call(gHooks.loaded); }
void TellSettingsWritten() { Call(gHooks.settingsWritten); }
void TellHistoryWritten() { Call(gHooks.historyWritten); }
void TellHistoryCleared() { Call(gHooks.historyCleared); }
void TellSaveFailed(const std::string& message) {
  if (gHooks.saveFailed) gHooks.saveFailed(message);
}

}  // namespace Settings
