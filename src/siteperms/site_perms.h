#pragma once
// Per-site permissions and the HTTPS-only upgrade.

#include <string>

class BrowserTab;

namespace SitePerms {

// The host key may use plain HTTP for the rest of this run (not saved).
void AllowHttp(const std::string& host);
// Puts the site's permission rules into an http or https page.
void Apply(BrowserTab& tab, const std::string& url);
// The page shown when the HTTPS form of a plain address failed, translated:
// "Retour" sends the page command "httpback", "Continuer en HTTP" the
// command "httpok" with the plain url.
std::string HttpErrorPage(const std::string& host, const std::string& url);
// The page script that wraps camera, microphone, location and notifications.
std::string ShimScript();
// With HTTPS-only on, the https form of a plain "http://" address whose host
// is neither local nor allowed plain HTTP in this run; "" otherwise.
std::string UpgradeFor(const std::string& url);

}  // namespace SitePerms
