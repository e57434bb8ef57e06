#pragma once
// Per-site permissions and the HTTPS-only upgrade.

#include <string>

namespace platform {
class WebView;
}

namespace SitePerms {

// A tab as the site rules see it; the tab implements it.
class Tab {
 public:
  // The tab's web view, made now if it has none yet.
  virtual platform::WebView& Web() = 0;
  // The address of the page the tab shows, as it is when asked.
  virtual const std::string& ShownURL() const = 0;
  virtual bool InPrivateWindow() const = 0;

 protected:
  ~Tab() = default;
};

// The host key may use plain HTTP for the rest of this run (not saved).
void AllowHttp(const std::string& host);
// Puts the site's permission rules into the tab's page when url is an http
// or https address, and has the tab's web view grant notifications only to
// the sites they were granted to; never fails.
void Apply(Tab& tab, const std::string& url);
// The script that sets window.__dorvPerms to the camera, microphone and
// location rules of url's host.
std::string RulesScript(const std::string& url);
// The script that sets window.__dorvNotif to the notification state of url's
// host: "granted", "denied" or "default"; always "denied" in a private window.
std::string NotifState(const std::string& url, const Tab* tab);
// The page shown when the HTTPS form of a plain address failed, translated:
// "Retour" sends the page command "httpback", "Continuer en HTTP" the
// command "httpok" with the plain url.
std::string HttpErrorPage(const std::string& host, const std::string& url);
// The page script that wraps camera, microphone and location requests.
std::string ShimScript();
// The page script that toggles picture in picture on the page's largest
// video with media data; its value is "ok", "exit", "none" or "error".
std::string PipScript();
// With HTTPS-only on, the https form of a plain "http://" address whose host
// is neither local nor allowed plain HTTP in this run; "" otherwise.
std::string UpgradeFor(const std::string& url);

}  // namespace SitePerms
