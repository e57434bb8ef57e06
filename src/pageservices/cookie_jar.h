#pragma once
// A mirror of the web views' cookies, for requests made outside them.

#include <string>
#include <vector>

namespace CookieJar {

struct Cookie {
  std::string name, value;
  std::string domain;  // with a leading ".", the subdomains too; without, this host only
  std::string path = "/";
  bool secure = false;
};

// Starts reading the cookies again; the mirror is replaced when they arrive.
void Refresh();
// Replaces the mirror with the cookies read.
void ReplaceMirror(std::vector<Cookie> cookies);
// The Cookie header for an address from the mirror: the name=value pairs of
// the cookies whose domain and path match, joined by "; "; secure ones only
// for https. Empty when none.
std::string HeaderFor(const std::string& url);
// The site of an address: its lower-case host without user information and
// port, cut to its last two labels (three under a second-level part such as
// "co.uk"). Empty without "://".
std::string SiteOf(const std::string& url);

}  // namespace CookieJar
