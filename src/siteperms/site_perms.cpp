#include "siteperms/site_perms.h"

#include <set>

#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "vault/host_key.h"
#include "window/main_window.h"

namespace SitePerms {
namespace {

std::set<std::string>& PlainHttpHosts() {
  static std::set<std::string> hosts;
  return hosts;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Hosts on this machine or on the local network, which never have a certificate.
bool IsLocalHost(std::string host) {
  if (!host.empty() && host[0] == '[') return host.rfind("[::1]", 0) == 0;
  if (auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
  return host == "localhost" || EndsWith(host, ".localhost") || EndsWith(host, ".local") ||
         host.rfind("127.", 0) == 0;
}

}  // namespace

void AllowHttp(const std::string& host) {
  if (!host.empty()) PlainHttpHosts().insert(Text::Lower(host));
}

// The rules and their script come with the site permissions work.
void Apply(BrowserTab&, const std::string&) {}
std::string ShimScript() { return ""; }

// The least page that the error page needs; its full form comes with the site permissions work.
std::string HttpErrorPage(const std::string& host, const std::string& url) {
  static const std::string kHost = "@@HOST@@", kPlain = "@@PLAIN@@";
  std::string page = Loc::Page(
      "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<title>Connexion sécurisée impossible</title><style>"
      "body{margin:0;font-family:system-ui,sans-serif;background:#f7f8fa;color:#1b1b1f}"
      ".box{max-width:620px;margin:14vh auto 0;padding:0 24px}h1{font-size:26px;font-weight:600}"
      "a{display:inline-block;padding:9px 18px;border-radius:6px;font-size:14px;text-decoration:none;"
      "margin-right:8px;background:#e6e9ef;color:#1b1b1f}a.primary{background:#0a64d8;color:#fff}"
      "</style></head><body><div class=\"box\"><h1>Connexion sécurisée impossible</h1>"
      "<p><b>@@HOST@@</b></p><p><a class=\"primary\" href=\"http://vovazur.ido/httpback\">Retour</a>"
      "<a href=\"http://vovazur.ido/httpok?u=@@PLAIN@@\">Continuer en HTTP</a></p></div></body></html>\n");
  // Each mark once, in order: the host cannot bring a mark of its own.
  std::size_t at = page.find(kHost), from = 0;
  if (at != std::string::npos) {
    std::string shown = MainWindow::HtmlEsc(host);
    page.replace(at, kHost.size(), shown);
    from = at + shown.size();
  }
  at = page.find(kPlain, from);
  if (at != std::string::npos) page.replace(at, kPlain.size(), MainWindow::HtmlEsc(platform::crypto::UrlEncode(url)));
  return page;
}

std::string UpgradeFor(const std::string& url) {
  if (!Settings::HttpsOnly || !Text::StartsWithNoCase(url, "http://")) return "";
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || IsLocalHost(host) || PlainHttpHosts().count(host)) return "";
  return "https://" + url.substr(7);
}

}  // namespace SitePerms
