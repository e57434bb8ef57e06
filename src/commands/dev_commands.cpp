#include "commands/dev_commands.h"

#include "commands/bar_refresh.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/text.h"

namespace DevCommands {

const char kServiceWorkerScript[] =
    "window.__dorvSW = undefined; if (navigator.serviceWorker) { navigator.serviceWorker.getRegistrations()"
    ".then(function(r){ window.__dorvSW = r.map(function(x){ return x.scope }).join(String.fromCharCode(10)) })"
    ".catch(function(e){ window.__dorvSW = '?' }) } else { window.__dorvSW = '?' }; 'ok'";

namespace {

void InspectOrExplain(const std::string& command, Host& host) {
  if (!host.HasTab()) return;
  if (!host.Inspector(command)) host.InspectorUnavailable();
}

void OtherUA(Host& host) {
  if (!host.HasTab()) return;
  std::string value = host.CurrentUserAgent();
  const std::string own = host.TabUAOverride();
  if (Text::StartsWithNoCase(own, "custom:")) value = own.substr(7);
  const auto text = host.AskText(Loc::T("Agent d'utilisateur"),
                                 Loc::T("Identité (User-Agent) à envoyer aux sites pour cet onglet :"), value);
  if (!text) return;
  const std::string ua = Text::Trim(*text);
  if (!ua.empty()) host.ApplyUA("custom:" + ua);
}

void DownloadLog(Host& host) {
  Settings::DownloadLog = !Settings::DownloadLog;
  if (!Settings::DownloadLog) {
    host.ClearDownloadLog();
    host.ShowStatus(Loc::T("Journal des téléchargements désactivé et effacé"));
  } else {
    host.LogDownload("journal des téléchargements activé (Dorv Web 1.0.6)");
    host.ShowStatus(Loc::T("Journal des téléchargements activé"));
  }
  host.BuildMenuBar();
}

void InstallApp(Host& host) {
  if (!host.HasTab()) return;
  const std::string url = host.PageURL();
  const auto answer = host.AskText(Loc::T("Installer comme Web App"), Loc::T("Nom de la Web App :"),
                                   BarRefresh::ShortTitle(host.TabTitle(), url));
  if (!answer) return;
  const std::string name = Text::Trim(*answer);
  if (name.empty()) return;
  const std::string error = host.InstallWebApp(name, url);
  if (!error.empty()) {
    host.Ask({Loc::T("Installation impossible."), error, {"OK"}});
    return;
  }
  // Told over the browser window first: opened before, the app's window would cover the question.
  host.Ask({Loc::F("« {1} » est installée.", name),
            Loc::T("Elle se trouve dans le dossier Applications de votre dossier personnel : lancez-la depuis le "
                   "Finder ou le Launchpad. Vous pouvez la désinstaller depuis Développement > Web Apps > Gérer "
                   "les Web Apps."),
            {"OK"}});
  host.OpenLastWebApp();
}

}  // namespace

std::string UAReport(const std::string& requested, const std::string& actual) {
  return Loc::T("Identité envoyée aux sites") + "\n\n" + Loc::T("Demandée : ") + requested + "\n\n" +
         Loc::T("Réellement utilisée : ") + actual;
}

void ChooseLanguage(const std::string& code, Host& host) {
  if (Text::EqualsNoCase(code, Settings::Language().AppLanguage)) return;
  host.ChooseLanguage(code);
  const int answer = host.Ask({Loc::T("Relancer Dorv Web pour changer de langue ?"),
                               Loc::T("La nouvelle langue s'applique au prochain lancement de Dorv Web."),
                               {Loc::T("Relancer maintenant"), Loc::T("Plus tard")}});
  if (answer == 0) host.Relaunch();
}

void OpenWith(const std::string& app, Host& host) {
  if (host.HasTab()) host.OpenWithApp(app, host.PageURL());
}

void SetUA(const std::string& kind, Host& host) {
  host.ApplyUA(Text::EqualsNoCase(kind, "default") ? "" : kind);
  host.RefreshDevMenu();
}

void SetResponsive(const std::string& key, Host& host) { host.SetResponsive(key); }

ResponsiveKind ResponsiveKindOf(const std::string& kind) {
  static const ResponsiveKind kKinds[] = {{"iphonese", 375, 667, "iphone"},
                                          {"iphone15", 393, 852, "iphone"},
                                          {"ipad", 820, 1180, "ipad"},
                                          {"ipadpro", 1024, 1366, "ipad"},
                                          {"laptop", 1280, 800, ""}};
  for (const ResponsiveKind& k : kKinds)
    if (Text::EqualsNoCase(kind, k.key)) return k;
  return {"off", 0, 0, ""};
}

bool Run(const std::string& name, Host& host) {
  if (name == "devuaother") {
    OtherUA(host);
  } else if (name == "devresponsive") {
    host.SetResponsive(host.ResponsiveW() > 0 ? "off" : "iphone15");
  } else if (name == "devinspector") {
    InspectOrExplain("show", host);
  } else if (name == "devselect") {
    InspectOrExplain("toggleElementSelection", host);
  } else if (name == "devtimeline") {
    InspectOrExplain("togglePageProfiling", host);
  } else if (name == "devconsole") {
    if (host.HasTab() && !host.Inspector("showConsole")) host.ShowConsoleWindow();
  } else if (name == "devsource") {
    host.ViewSource();
  } else if (name == "devresources") {
    host.ViewResources();
  } else if (name == "devsw") {
    if (!host.HasTab()) return true;
    host.RunScript(kServiceWorkerScript);
    host.ShowServiceWorkersLater(500);
  } else if (name == "devdllog") {
    DownloadLog(host);
  } else if (name == "devclearcache") {
    // A success passes by; a failure must be seen.
    if (host.ClearCaches())
      host.ShowStatus(Loc::T("Caches vidés"));
    else
      host.Alert(Loc::T("Impossible de vider les caches"));
  } else if (name == "devsettings") {
    host.ShowDevSettings();
  } else if (name == "devappinstall") {
    InstallApp(host);
  } else if (name == "devappmanage") {
    host.ShowWebAppsWindow();
  } else if (name == "uainfo") {
    if (!host.HasTab()) return true;
    const std::string requested = host.CurrentUserAgent();
    host.ReadPageUA([&host, requested](const std::string& text, bool error) {
      host.Alert(UAReport(requested, error ? Loc::F("(lecture impossible : {1})", text) : text));
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace DevCommands
