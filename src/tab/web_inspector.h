#pragma once
// What the program needs of a tab's web view beyond loading and scripts: the
// inspection switches and the web inspector, user scripts at document start
// (each installed once per tab), reload without caches and cache removal.

#include <functional>
#include <string>

#include "platform/crypto.h"

class BrowserTab;
enum class TabScript;

namespace platform {
class WebView;
}

namespace WebInspector {

// The tab's web view; null for a missing tab.
platform::WebView* WebViewHandle(BrowserTab* tab);

// Applies the inspection setting (Settings::Developer().AllowInspection) to the tab's web
// view; false when there is none.
bool EnableFor(BrowserTab* tab);
// Runs an inspector command ("show", "showConsole", "showResources",
// "toggleElementSelection", "togglePageProfiling"); true when it was carried
// out. Only "show" has a counterpart here; the others answer false. It turns
// inspection on for the tab's web view whatever Settings::Developer().AllowInspection says.
bool Perform(BrowserTab* tab, const std::string& command);
// Reloads the page bypassing the caches; true when asked.
bool ReloadFromOrigin(BrowserTab* tab);

// The user scripts, each once per tab (the tab marks each in place).
// The shield, in all frames, only while ad blocking is on, with
// script-opened windows switched off.
void InstallShield(BrowserTab* tab);
// The login watch, once the autofill has set what it is; the tab keeps in
// LoginCapture what the watch makes of each message the page's script posts.
void InstallAutofillWatch(BrowserTab* tab);
void InstallPerms(BrowserTab* tab);
// The common step: adds source at document start unless the tab has script
// in place already, then marks it.
void InstallUserScript(BrowserTab* tab, TabScript script, const std::string& source, bool all_frames);

// The login watch that the autofill lays in each tab: its page script, run in
// a script world of its own, the handler the script posts to, and what the
// tab keeps of a posted text. Without one, tabs get no watch.
struct AutofillWatch {
  std::string world;
  std::string handler;
  std::function<std::string()> script;
  std::function<platform::crypto::Secret(const std::string& text)> keep;
};
void SetAutofillWatch(AutofillWatch watch);

// Starts emptying the web content caches of the program; true when started.
bool ClearCaches();

}  // namespace WebInspector
