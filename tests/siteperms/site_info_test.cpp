#include "siteperms/site_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/loc.h"
#include "core/settings.h"
#include "support/french_test.h"

namespace {

class SiteInfoTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
  }

  static std::vector<std::string> Labels(const SiteInfo::Report& report) {
    std::vector<std::string> labels;
    for (const SiteInfo::Row& row : report.rows) labels.push_back(row.label);
    return labels;
  }
  static std::string Value(const SiteInfo::Report& report, const std::string& label) {
    for (const SiteInfo::Row& row : report.rows)
      if (row.label == label) return row.value;
    return "(absent)";
  }

  static constexpr std::int64_t kNewYear2026Noon = 1767225600 + 12 * 3600;
  static constexpr std::int64_t kDay = 86400;
};

TEST_F(SiteInfoTest, HostKeepsOnlyTheSafeCharactersOfTheHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://User:pw@WWW.Example.COM:8443/path", "www.example.com"},
      {"http://my_host.test/x", "myhost.test"},
      {"https://site.test?q=1#f", "site.testq1f"},
      {"site.test", "site.test"},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(SiteInfo::HostOf(url), host) << url;
}

TEST_F(SiteInfoTest, DistinguishedNameAttributesInBothForms) {
  struct Case {
    const char* name;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"CN=example.com,O=Example Inc,C=US", "CN", "example.com"},
      {"CN=example.com,O=Example Inc,C=US", "O", "Example Inc"},
      {"/C=US/O=Let's Encrypt/CN=R3", "cn", "R3"},
      {"C = US, O = DigiCert Inc, CN = DigiCert CA", "O", "DigiCert Inc"},
      {"OU=Unit,O=Org", "O", "Org"},
      {"CN=only.test", "O", ""},
      {"", "CN", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SiteInfo::DNField(c.name, c.key), c.value) << c.name << " " << c.key;
}

TEST_F(SiteInfoTest, PlainPagesGetTheRiskRows) {
  const SiteInfo::Report report = SiteInfo::Build("http://shop.test/cart", std::nullopt, kNewYear2026Noon);
  EXPECT_FALSE(report.secure);
  EXPECT_EQ(report.host, "shop.test");
  EXPECT_EQ(report.title, "Connexion non sécurisée");
  EXPECT_EQ(Labels(report), (std::vector<std::string>{"Connexion", "Risque", "Conseil"}));
  EXPECT_EQ(Value(report, "Connexion"), "Non chiffrée (http://)");
}

TEST_F(SiteInfoTest, SecurePagesWithoutACertificateSayItCannotBeRead) {
  const SiteInfo::Report report = SiteInfo::Build("https://shop.test/", std::nullopt, kNewYear2026Noon);
  EXPECT_TRUE(report.secure);
  EXPECT_TRUE(report.cert_valid);
  EXPECT_EQ(report.title, "Connexion sécurisée");
  EXPECT_EQ(Labels(report), (std::vector<std::string>{"Connexion", "Certificat"}));
  EXPECT_EQ(Value(report, "Certificat"), "Impossible de lire les détails du certificat sur ce système.");
}

TEST_F(SiteInfoTest, CertificateRowsAndItsValidityAtTheMomentAsked) {
  platform::CertificateInfo cert;
  cert.subject = "CN=shop.test";  // no organisation: no row for it
  cert.issuer = "CN=Test CA,O=Test Authority";
  cert.not_before = kNewYear2026Noon - 90 * kDay;
  cert.not_after = kNewYear2026Noon;

  const SiteInfo::Report valid =
      SiteInfo::Build("https://shop.test/", cert, kNewYear2026Noon - 10 * kDay - kDay / 2);
  EXPECT_TRUE(valid.cert_valid);
  EXPECT_EQ(Labels(valid), (std::vector<std::string>{"Connexion", "Certificat", "Délivré à", "Délivré par",
                                                     "Autorité", "Valide jusqu'au"}));
  EXPECT_EQ(Value(valid, "Certificat"), "Valide");
  EXPECT_EQ(Value(valid, "Délivré à"), "shop.test");
  EXPECT_EQ(Value(valid, "Autorité"), "Test Authority");
  EXPECT_EQ(Value(valid, "Valide jusqu'au"), "1 janvier 2026  (dans 10 j)");

  for (const std::int64_t now : {kNewYear2026Noon + 1, kNewYear2026Noon - 91 * kDay}) {
    const SiteInfo::Report invalid = SiteInfo::Build("https://shop.test/", cert, now);
    EXPECT_FALSE(invalid.cert_valid) << now;
    EXPECT_EQ(invalid.title, "Certificat non valide");
    EXPECT_EQ(Value(invalid, "Certificat"), "Non valide (date dépassée ou pas encore active)");
  }
  // Whole days left, cut toward zero: the last day shows 0 on both sides of the end.
  const std::pair<std::int64_t, const char*> ends[] = {
      {kNewYear2026Noon - 1, "1 janvier 2026  (dans 0 j)"},
      {kNewYear2026Noon + kDay - 1, "1 janvier 2026  (dans 0 j)"},
      {kNewYear2026Noon + kDay, "1 janvier 2026"},
  };
  for (const auto& [now, until] : ends)
    EXPECT_EQ(Value(SiteInfo::Build("https://shop.test/", cert, now), "Valide jusqu'au"), until) << now;
}

}  // namespace
