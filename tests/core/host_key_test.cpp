#include "core/host_key.h"

#include <gtest/gtest.h>

namespace {

TEST(HostKeyTest, EveryWayOfWritingOneSiteGivesOneKey) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      // case, www., default ports, user information, path, query, fragment, white space
      {"https://User:Pass@WWW.Example.COM:443/path?q=1#f", "example.com"},
      {"http://www.example.com:80", "example.com"},
      {"  HTTP://Example.com/  ", "example.com"},
      {"https://example.com?x=/y", "example.com"},
      {"https://example.com#top", "example.com"},
      {"example.com/path", "example.com"},
      {"https:\\\\example.com\\a\\b", "example.com"},
      // one www. only
      {"https://www.www.example.com/", "www.example.com"},
      // a port that is not the scheme's default stays, as written
      {"https://example.com:80/", "example.com:80"},
      {"http://example.com:443/", "example.com:443"},
      {"https://example.com:8443/", "example.com:8443"},
      {"http://example.com:8443/", "example.com:8443"},
      {"https://example.com:0443/", "example.com:0443"},
      {"example.com:443", "example.com:443"},
      {"example.com:80/x", "example.com:80"},
      // other schemes go through the same steps
      {"file:///home/me/a.html", "file"},
      {"about:blank", "about:blank"},
      // bracketed IPv6 comes back whole
      {"http://[::1]:8080/", "[::1]:8080"},
      {"https://[::1]:443/", "[::1]:443"},
      {"http://[::1]/", "[::1]"},
      // no site
      {"", ""},
      {"   ", ""},
      {"https://www./", ""},
      {"https://:8080/", ""},
      {"http://www.:8080", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Vault::HostOfURL(c.address), c.key) << "\"" << c.address << "\"";
}

TEST(HostKeyTest, RegistrableDomainFollowsThePublicSuffixes) {
  const struct {
    const char* host;
    const char* domain;
  } cases[] = {
      {"example.com", "example.com"},
      {"a.b.example.com", "example.com"},
      {"Mail.Example.COM", "example.com"},
      {"shop.example.co.uk", "example.co.uk"},  // four labels below a two-label entry
      {"example.co.uk", "example.co.uk"},
      {"co.uk", "co.uk"},                       // the host is an entry itself
      {"alice.github.io", "alice.github.io"},
      {"docs.alice.github.io", "alice.github.io"},
      {"bucket.s3.amazonaws.com", "bucket.s3.amazonaws.com"},  // below a three-label entry
      {"x.bucket.s3.amazonaws.com", "bucket.s3.amazonaws.com"},
      {"myblog.blogspot.co.uk", "myblog.blogspot.co.uk"},
      {"192.168.1.10", "192.168.1.10"},
      {"localhost", "localhost"},
      {"intranet", "intranet"},
      {"www.example.com.", "www.example.com."},
      {"a.example.com:8080", "example.com:8080"},
      {"localhost:3000", "localhost:3000"},
      {"", ""},
      {":8080", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Vault::RegistrableOf(c.host), c.domain) << "\"" << c.host << "\"";
}

TEST(HostKeyTest, SameSiteGroupsByRegistrableDomainAndPort) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"a.example.com", "b.example.com", true},
      {"example.com", "login.example.com", true},
      {"a.shop.co.uk", "b.shop.co.uk", true},
      {"shop.co.uk", "other.co.uk", false},
      {"alice.github.io", "bob.github.io", false},
      {"a.bucket.s3.amazonaws.com", "b.bucket.s3.amazonaws.com", true},
      {"one.s3.amazonaws.com", "two.s3.amazonaws.com", false},
      {"example.com:8080", "example.com:8443", false},
      {"example.com:8080", "example.com", false},
      {"10.0.0.1", "10.0.0.2", false},
      {"localhost", "LOCALHOST", true},
      {"intranet", "intranet", true},
      {"", "", false},
      {"", "example.com", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Vault::SameSite(c.a, c.b), c.same) << "\"" << c.a << "\" / \"" << c.b << "\"";
}

}  // namespace
