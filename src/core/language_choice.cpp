#include "core/language_choice.h"

#include <utility>

#include "core/restart_session.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/relaunch.h"

namespace Loc {
namespace {

std::function<void()> gQuit;

}  // namespace

void Choose(const std::string& code) {
  // Saving before the store was read would write the defaults over the user's file.
  Settings::Load();
  Settings::Language().AppLanguage = code;
  Settings::Save();
}

bool Relaunch() {
  // The new instance brings back the open windows and tabs, and waits for
  // this one to end before it takes the application's name.
  RestartSession::Save();
  if (!platform::relaunch::StartAgain()) return false;
  if (gQuit) gQuit();
  return true;
}

void SetQuitHandler(std::function<void()> quit) { gQuit = std::move(quit); }

}  // namespace Loc
