/*
 * Applies inspection settings, commands and scripts to a tab's web view, with a missing tab turned
 * into a quiet no-op or false. Marks kept by the tab stop a script from being added twice. The
 * autofill watch is one value shared by all tabs; until SetAutofillWatch supplies it,
 * InstallAutofillWatch leaves a tab unmarked, so a later call can still install it.
 */
#include "tab/web_inspector.h"

#include <utility>

#include "core/settings_developer.h"
#include "core/settings_privacy.h"
#include "platform/webview.h"
#include "privacy/ad_shield.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"

namespace WebInspector {
namespace {

// Built on first use, so setting the watch does not depend on the order in which static objects
// are initialised.
AutofillWatch& Watch() {
  static AutofillWatch watch;
  return watch;
}

}  // namespace

platform::WebView* WebViewHandle(BrowserTab* tab) { return tab ? &tab->Web() : nullptr; }

bool EnableFor(BrowserTab* tab) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view) return false;
  view->SetDeveloperExtras(Settings::Developer().AllowInspection);
  return true;
}

bool Perform(BrowserTab* tab, const std::string& command) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view || command != "show") return false;
  // Asking for the inspector is asking for inspection of this page, whatever
  // the setting says for pages in general.
  view->SetDeveloperExtras(true);
  return view->ShowInspector();
}

bool ReloadFromOrigin(BrowserTab* tab) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view) return false;
  view->ReloadBypassingCache();
  return true;
}

void InstallUserScript(BrowserTab* tab, TabScript script, const std::string& source, bool all_frames) {
  platform::WebView* view = WebViewHandle(tab);
  // MarkInstalled both tests and sets the mark, so a false answer means the script is in place
  // already.
  if (!view || !tab->MarkInstalled(script)) return;
  view->AddUserScript(source, all_frames);
}

void InstallShield(BrowserTab* tab) {
  // With blocking off this returns before marking, so a call after the setting is turned on still
  // installs the shield.
  if (!tab || tab->Installed(TabScript::Shield) || !Settings::Privacy().BlockAds) return;
  tab->Web().SetScriptsCanOpenWindows(false);
  InstallUserScript(tab, TabScript::Shield, AdShield::ShieldScript(), true);
}

void InstallAutofillWatch(BrowserTab* tab) {
  platform::WebView* view = WebViewHandle(tab);
  const AutofillWatch& watch = Watch();
  if (!view || tab->Installed(TabScript::Autofill) || !watch.script) return;
  // In a world of its own: the page can neither read the login it hands
  // over nor post one of its own.
  view->AddUserScriptIn(watch.world, watch.script());
  // The listener holds its own copy of keep, so a later SetAutofillWatch does not affect tabs
  // already watched. It holds the tab as a plain pointer and must not run after the tab is gone.
  view->ListenIn(watch.world, watch.handler,
                 [tab, keep = watch.keep](const std::string& text) { tab->KeepLoginCapture(keep(text)); });
  tab->MarkInstalled(TabScript::Autofill);
}

void SetAutofillWatch(AutofillWatch watch) { Watch() = std::move(watch); }

void InstallPerms(BrowserTab* tab) {
  if (tab) InstallUserScript(tab, TabScript::Perms, SitePerms::ShimScript(), false);
}

bool ClearCaches() { return platform::WebContext::Shared().ClearCaches(); }

}  // namespace WebInspector
