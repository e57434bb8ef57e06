#include "siteperms/site_perms.h"

#include <set>

#include "core/settings.h"
#include "core/text.h"
#include "vault/host_key.h"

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

std::string UpgradeFor(const std::string& url) {
  if (!Settings::HttpsOnly || !Text::StartsWithNoCase(url, "http://")) return "";
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || IsLocalHost(host) || PlainHttpHosts().count(host)) return "";
  return "https://" + url.substr(7);
}

}  // namespace SitePerms
