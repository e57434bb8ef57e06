#include "tab/web_inspector.h"

#include "autofill/autofill.h"
#include "autofill/capture.h"
#include "platform/loop.h"
#include "core/settings.h"
#include "pageservices/file_picker.h"
#include "platform/webview.h"
#include "privacy/ad_shield.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"

namespace WebInspector {

platform::WebView* WebViewHandle(BrowserTab* tab) { return tab ? &tab->Web() : nullptr; }

bool EnableFor(BrowserTab* tab) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view) return false;
  view->SetDeveloperExtras(Settings::AllowInspection);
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

void InstallUserScript(BrowserTab* tab, bool& installed, const std::string& source, bool all_frames) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view || installed) return;
  view->AddUserScript(source, all_frames);
  installed = true;
}

void InstallFilePicker(BrowserTab* tab) {
  if (tab) InstallUserScript(tab, tab->FilePickerInstalled, FilePicker::Script(), false);
}

void InstallShield(BrowserTab* tab) {
  if (!tab) return;
  InstallFilePicker(tab);
  if (tab->ShieldInstalled || !Settings::BlockAds) return;
  tab->Web().SetScriptsCanOpenWindows(false);
  InstallUserScript(tab, tab->ShieldInstalled, AdShield::ShieldScript(), true);
}

void InstallAutofillWatch(BrowserTab* tab) {
  platform::WebView* view = WebViewHandle(tab);
  if (!view || tab->AutofillInstalled) return;
  // In a world of its own: the page can neither read the login it hands
  // over nor post one of its own.
  view->AddUserScriptIn(Autofill::kWorld, Autofill::FocusScript());
  view->OnScriptMessage = [tab](const std::string& name, const std::string& text) {
    if (name == Autofill::kHandler) tab->LoginCapture = Capture::Stamp(text, platform::WallSeconds() * 1000);
  };
  view->ListenIn(Autofill::kWorld, Autofill::kHandler);
  tab->AutofillInstalled = true;
}

void InstallPerms(BrowserTab* tab) {
  if (tab) InstallUserScript(tab, tab->PermsInstalled, SitePerms::ShimScript(), false);
}

bool ClearCaches() { return platform::WebContext::Shared().ClearCaches(); }

}  // namespace WebInspector
