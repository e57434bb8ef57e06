/*
 * Checks the report behind a site's information card: how an address is split, how certificate
 * names and dates are read, and which rows, title and verdict come out. Tests that call Setup get
 * the address parts at once, but the rows come from a timer 50 ms later, so they advance a virtual
 * clock before looking at them. Tests of certificate contents skip the timer: they fix the time
 * and the host and hand a certificate straight to ParseAndShow. The time zone and the privacy log
 * are shared by the whole process, so the fixture sets both to a known state before a test starts.
 */
#include "siteperms/site_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/loc.h"
#include "platform/certificate.h"
#include "privacy/privacy_log.h"
#include "support/french_test.h"
#include "support/test_ca.h"
#include "support/virtual_clock.h"

namespace {

class SiteInfoTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // Certificate dates are read as midnight in the local zone, so the expected seconds and day
    // counts hold only with the zone fixed. The tzset call makes the C library take up the new TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    // Blocks recorded by an earlier test would change the numbers in "Éléments bloqués" and add
    // the "Sites concernés" row.
    PrivacyLog::testing::Reset();
  }
  void TearDown() override {
    PrivacyLog::testing::Reset();
    FrenchTest::TearDown();
  }

  // Adds " +" to the label of a row marked as detail, so that one comparison checks which rows
  // exist, their order and their detail flag.
  static std::vector<std::string> Labels(const SiteInfo::Report& report) {
    std::vector<std::string> labels;
    for (const SiteInfo::Row& row : report.Rows) labels.push_back(row.label + (row.detail ? " +" : ""));
    return labels;
  }
  // Gives the value of the first row with that label. "(absent)" keeps a missing row apart from a
  // row whose value is empty.
  static std::string Value(const SiteInfo::Report& report, const std::string& label) {
    for (const SiteInfo::Row& row : report.Rows)
      if (row.label == label) return row.value;
    return "(absent)";
  }
  // The report of an https page whose certificate is cert, read at now.
  static void Read(SiteInfo::Report& report, const std::optional<platform::CertificateInfo>& cert,
                   std::int64_t now) {
    // Setup isn't called here, so the time, the host and the secure flag have to be in place
    // before ParseAndShow builds the rows.
    report.Now = [now] { return now; };
    report.Host = "shop.example";
    report.IsSecure = true;
    report.ParseAndShow(cert);
  }

  // 1767225600 is 1 January 2026 at 00:00 UTC; twelve hours more give 1767268800. Starting at noon
  // leaves half a day on either side, which the day counts below rely on.
  static constexpr std::int64_t kNewYear2026Noon = 1767225600 + 12 * 3600;
  static constexpr std::int64_t kDay = 86400;
};

TEST_F(SiteInfoTest, HostKeepsOnlyTheSafeCharactersOfTheHost) {
  // Unwanted characters are dropped, they don't end the host: with no slash after it,
  // "site.test?q=1#f" loses "?", "=" and "#" and becomes "site.testq1f". A colon does end it, so
  // the bracketed address leaves "2001". User name and password before "@" are removed, and an
  // address without a scheme is accepted.
  const std::pair<const char*, const char*> cases[] = {
      {"https://User:pw@WWW.Example.COM:8443/path", "www.example.com"},
      {"http://my_host.test/x", "myhost.test"},
      {"https://site.test?q=1#f", "site.testq1f"},
      {"https://[2001:db8::1]:8443/", "2001"},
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
  // Both the comma form and the slash form are read, with or without blanks around "=", and the
  // key matches in any letter case. The key must match whole: asking "OU=Unit,O=Org" for O gives
  // "Org", not "Unit". A missing attribute gives an empty string.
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

TEST_F(SiteInfoTest, SetupSplitsTheAddressAndReadsThePage50msLater) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    std::int64_t port;
  };
  // The scheme matches in any letter case and sets the default port; an address without one counts
  // as not secure and gets 80. Ports 0 and 70000 lie outside 1 to 65535, so those https addresses
  // fall back to 443.
  const Case cases[] = {
      {"https://Shop.Example/path", true, "shop.example", 443},
      {"HTTPS://ann:pw@shop.example:8443/x", true, "shop.example", 8443},
      {"http://my_host.example/", false, "myhost.example", 80},
      {"http://shop.example:8080", false, "shop.example", 8080},
      {"https://shop.example:0/", true, "shop.example", 443},
      {"https://shop.example:70000/", true, "shop.example", 443},
      {"http://shop.example:abc/", false, "shop.example", 443},
      {"https://shop.example?q=1#f", true, "shop.exampleq1f", 443},
      {"https://[::1]:8443/", true, "", 443},
      {"https://[2001:db8::1]/", true, "2001", 443},
      {"shop.example", false, "shop.example", 80},
  };
  for (const Case& c : cases) {
    // A new clock for every case keeps a timer from one address out of the next. It is declared
    // before the report and so outlives it.
    testsupport::VirtualClock clock;
    SiteInfo::Report report;
    int relaid = 0;
    report.Relayout = [&relaid] { ++relaid; };
    report.Setup(c.url);
    EXPECT_EQ(report.PageURL, c.url);
    EXPECT_EQ(report.IsSecure, c.secure) << c.url;
    EXPECT_EQ(report.Host, c.host) << c.url;
    EXPECT_EQ(report.Port, c.port) << c.url;
    // Stepping 49 ms and then 1 ms pins the delay: nothing is laid out before the fiftieth
    // millisecond.
    clock.Advance(49);
    EXPECT_EQ(relaid, 0) << c.url;
    EXPECT_TRUE(report.Rows.empty());
    clock.Advance(1);
    // https shows its waiting state first, then its certificate's rows.
    EXPECT_EQ(relaid, c.secure ? 2 : 1) << c.url;
    // No Certificate callback is set in this test, and the https reports still leave the loading
    // state with rows to show.
    EXPECT_FALSE(report.Loading) << c.url;
    EXPECT_FALSE(report.Rows.empty()) << c.url;
  }
}

TEST_F(SiteInfoTest, PlainPagesGetTheRiskRowsAndTheTrackerRows) {
  testsupport::VirtualClock clock;
  SiteInfo::Report report;
  bool asked = false;
  report.Certificate = [&asked] {
    asked = true;
    return std::optional<platform::CertificateInfo>();
  };
  report.Setup("http://www.news.example/cart");
  clock.Advance(50);
  // A page over http has no certificate to read, so the callback isn't called even though it is
  // set.
  EXPECT_FALSE(asked);
  EXPECT_FALSE(report.Loading);
  EXPECT_FALSE(report.CertRead);
  EXPECT_EQ(report.Title(), "Connexion non sécurisée");
  EXPECT_EQ(Labels(report), (std::vector<std::string>{"Connexion", "Risque", "Conseil", "Éléments bloqués"}));
  EXPECT_EQ(Value(report, "Connexion"), "Non chiffrée (http://)");
  EXPECT_EQ(Value(report, "Éléments bloqués"), "Aucun élément bloqué cette semaine.");

  // Blocks on this site (counted without "www.") and elsewhere.
  for (const char* url : {"https://news.example/a", "https://www.news.example/b", "https://ads.example/"})
    PrivacyLog::Record(url);
  SiteInfo::Report again;
  again.Setup("http://www.news.example/");
  clock.Advance(50);
  // "Sites concernés" appears now that the log holds blocks; with the empty log above it was left
  // out.
  EXPECT_EQ(Labels(again),
            (std::vector<std::string>{"Connexion", "Risque", "Conseil", "Éléments bloqués", "Sites concernés +"}));
  EXPECT_EQ(Value(again, "Éléments bloqués"), "2 sur ce site, 3 sur tous les sites (7 derniers jours).");
  EXPECT_EQ(Value(again, "Sites concernés"), PrivacyLog::TopSites(3));
  // A site without blocks of its own gets a 0 beside the total of 3, not the sentence used for an
  // empty log.
  SiteInfo::Report elsewhere;
  elsewhere.Setup("http://quiet.example/");
  clock.Advance(50);
  EXPECT_EQ(Value(elsewhere, "Éléments bloqués"), "0 sur ce site, 3 sur tous les sites (7 derniers jours).");
}

TEST_F(SiteInfoTest, SecurePagesWaitThenSayWhenNoCertificateCanBeRead) {
  testsupport::VirtualClock clock;
  SiteInfo::Report report;
  report.Certificate = [] { return std::optional<platform::CertificateInfo>(); };
  std::vector<std::pair<bool, std::size_t>> seen;  // Loading and the number of rows at each layout
  report.Relayout = [&] { seen.emplace_back(report.Loading, report.Rows.size()); };
  report.Setup("https://shop.example/");
  clock.Advance(50);
  // The first layout is the waiting state, with Loading set and no rows; the second comes once the
  // certificate has been asked for and has its three rows.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, std::size_t>>{{true, 0}, {false, 3}}));
  // Nothing vouches for the site: never the secure words.
  EXPECT_FALSE(report.CertValid);
  EXPECT_EQ(report.Title(), "Connexion non sécurisée");
  EXPECT_EQ(report.Sentence(), "Impossible de lire les détails du certificat sur ce système.");
  EXPECT_EQ(Labels(report), (std::vector<std::string>{"Connexion", "Certificat", "Éléments bloqués"}));
  EXPECT_EQ(Value(report, "Certificat"), "Impossible de lire les détails du certificat sur ce système.");

  // A load that failed says so, and why, for https and http alike.
  for (const char* url : {"https://shop.example/", "http://shop.example/"}) {
    SiteInfo::Report failed;
    failed.Certificate = [] { return std::optional<platform::CertificateInfo>(); };
    // A failure text takes over the title and the sentence, and is itself the value of the
    // "Connexion" row.
    failed.Failure = "Échec : le site n'a pas répondu";
    failed.Setup(url);
    clock.Advance(50);
    EXPECT_FALSE(failed.CertValid) << url;
    EXPECT_EQ(failed.Title(), "Connexion impossible") << url;
    EXPECT_EQ(failed.Sentence(), "La connexion à ce site a échoué.") << url;
    EXPECT_EQ(Value(failed, "Connexion"), "Échec : le site n'a pas répondu") << url;
    // The character at index 4 is "s" in "https" and ":" in "http", so the certificate row is
    // expected for https and missing for http.
    EXPECT_EQ(Value(failed, "Certificat"), std::string(url)[4] == 's' ? "Aucun certificat reçu." : "(absent)") << url;
  }
}

TEST_F(SiteInfoTest, AnInvalidCertificateSaysWhatIsWrongWithIt) {
  struct Case {
    bool out_of_dates;
    unsigned faults;
    const char* verdict;
  };
  // With several faults one verdict is chosen. Revoked wins over expired, a date fault wins over
  // an unknown issuer, and so does a wrong host. The date verdict comes from the flag or from the
  // fault bits alike. A fault with no wording of its own gets the general refusal.
  const Case cases[] = {
      {false, platform::kUnknownIssuer, "Non valide (émetteur non reconnu)"},  // self-signed, good dates
      {false, platform::kWrongHost, "Non valide (délivré pour un autre nom)"},
      {false, platform::kUnknownIssuer | platform::kWrongHost, "Non valide (délivré pour un autre nom)"},
      {false, platform::kExpired, "Non valide (date dépassée ou pas encore active)"},
      {true, platform::kUnknownIssuer, "Non valide (date dépassée ou pas encore active)"},
      {false, platform::kNotYetValid | platform::kUnknownIssuer, "Non valide (date dépassée ou pas encore active)"},
      {false, platform::kRevoked | platform::kExpired, "Non valide (révoqué)"},
      {false, platform::kInsecure, "Non valide (refusé par la connexion sécurisée)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SiteInfo::Report::Verdict(false, c.out_of_dates, c.faults), c.verdict) << c.faults;
  EXPECT_EQ(SiteInfo::Report::Verdict(true, false, 0), "Valide");

  // A refused certificate of a failed load: its rows, under the failure.
  testsupport::VirtualClock clock;
  // Subject and issuer are the same, as in a self-signed certificate. No dates are set, so the
  // verdict rests on the fault alone.
  platform::CertificateInfo cert;
  cert.subject = "CN = shop.example";
  cert.issuer = "CN = shop.example";
  cert.faults = platform::kUnknownIssuer;
  SiteInfo::Report report;
  report.Certificate = [cert] { return std::optional<platform::CertificateInfo>(cert); };
  report.Failure = "Échec : certificat refusé";
  report.Setup("https://shop.example/");
  clock.Advance(50);
  // When a certificate was received, its verdict gives the title in place of "Connexion
  // impossible", while the "Connexion" row still tells the failure.
  EXPECT_EQ(report.Title(), "Certificat non valide");
  EXPECT_EQ(Value(report, "Connexion"), "Échec : certificat refusé");
  EXPECT_EQ(Value(report, "Certificat"), "Non valide (émetteur non reconnu)");
  EXPECT_EQ(Value(report, "Délivré par"), "shop.example");
}

TEST_F(SiteInfoTest, AClosedCardGetsNoRows) {
  testsupport::VirtualClock clock;
  // Both times fall before the read at 50 ms, the second by a single millisecond.
  for (const int close_after : {10, 49}) {
    SiteInfo::Report report;
    bool asked = false;
    report.Certificate = [&asked] {
      asked = true;
      return std::optional<platform::CertificateInfo>();
    };
    report.Setup("https://shop.example/");
    clock.Advance(close_after);
    report.Close();
    // Goes far past the 50 ms mark, so a timer that outlived Close would show itself by asking for
    // the certificate or adding rows.
    clock.Advance(1000);
    EXPECT_FALSE(asked) << close_after;
    EXPECT_TRUE(report.Rows.empty()) << close_after;
  }
}

TEST_F(SiteInfoTest, DatesAsCertificatesPrintThem) {
  // The time of day is dropped: 12:00:00 on 1 January 2026 gives 1767225600, the midnight that
  // opens that day. Outer and doubled blanks are accepted, but month names must have their exact
  // letter case, so "mar" is refused. Text that can't be read gives no value, not 0.
  const std::pair<const char*, std::optional<std::int64_t>> dates[] = {
      {"Jan  1 12:00:00 2026 GMT", 1767225600},
      {"  Dec 31 23:59:59 2025 GMT ", 1767139200},
      {"Feb 29 00:00:00 2028 GMT", 1835395200},
      {"Mar 5 2027", std::nullopt},  // fewer than four pieces
      {"mar  5 12:00:00 2027 GMT", std::nullopt},
      {"Foo  5 12:00:00 2027 GMT", std::nullopt},
      {"2027-03-05T12:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, seconds] : dates) EXPECT_EQ(SiteInfo::ParseDate(text), seconds) << text;
  EXPECT_EQ(SiteInfo::FrenchDate("Mar  5 12:00:00 2027 GMT"), "5 mars 2027");
  EXPECT_EQ(SiteInfo::FrenchDate("20270305120000Z"), "20270305120000Z");  // shown as given
  // In another zone the date stays the printed calendar date.
  setenv("TZ", "America/New_York", 1);
  tzset();
  // At 02:00 GMT it is still 21:00 on 31 December in New York, yet the printed day is kept.
  EXPECT_EQ(SiteInfo::FrenchDate("Jan  1 02:00:00 2026 GMT"), "1 janvier 2026");
  // Midnight in New York is 05:00 UTC in January, hence the five extra hours.
  EXPECT_EQ(SiteInfo::ParseDate("Jan  1 02:00:00 2026 GMT"), 1767225600 + 5 * 3600);
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST_F(SiteInfoTest, NamesCoveredStopAtEight) {
  std::vector<std::string> names;
  for (int i = 1; i <= 11; ++i) names.push_back("n" + std::to_string(i) + ".example");
  // Exactly eight names are listed in full with no tail; with eleven, the first eight are followed
  // by the count of the rest, 11 - 8 = 3.
  EXPECT_EQ(SiteInfo::NamesText(std::vector<std::string>(names.begin(), names.begin() + 8)),
            "n1.example, n2.example, n3.example, n4.example, n5.example, n6.example, n7.example, n8.example");
  EXPECT_EQ(SiteInfo::NamesText(names),
            "n1.example, n2.example, n3.example, n4.example, n5.example, n6.example, n7.example, n8.example "
            "(+3 autres)");
  EXPECT_EQ(SiteInfo::NamesText({}), "");
}

TEST_F(SiteInfoTest, TheRowsOfTheTestAuthoritysCertificates) {
  static const testsupport::TestCA ca;
  const std::int64_t now = kNewYear2026Noon;
  std::vector<std::string> eleven;
  for (int i = 1; i <= 11; ++i) eleven.push_back("n" + std::to_string(i) + ".shop.example");
  struct Case {
    const char* name;
    testsupport::LeafOptions options;
    const char* verdict;
    std::vector<std::string> labels;
  };
  // The full set of rows in the order shown, with " +" on those marked as detail, as Labels writes
  // them.
  const std::vector<std::string> full = {"Connexion",     "Certificat",       "Délivré à",    "Organisation +",
                                         "Délivré par",   "Autorité +",       "Valide jusqu'au", "Valide du +",
                                         "Noms couverts +", "Clé publique +", "Signature +",  "N° de série +",
                                         "Empreinte SHA-256 +", "Éléments bloqués"};
  // Two rows depend on the certificate's contents: without an organisation or covered names they
  // are left out, not shown empty.
  std::vector<std::string> bare = full;
  bare.erase(std::find(bare.begin(), bare.end(), "Organisation +"));
  bare.erase(std::find(bare.begin(), bare.end(), "Noms couverts +"));
  const Case cases[] = {
      {"valid, organisation, 2 names",
       {.organisation = "Shop SA", .names = {"shop.example", "www.shop.example"}, .not_before = now - 30 * kDay,
        .not_after = now + 60 * kDay},
       "Valide", full},
      {"no organisation, no names", {.not_before = now - kDay, .not_after = now + kDay}, "Valide", bare},
      {"expired",
       {.organisation = "Shop SA", .names = {"shop.example"}, .not_before = now - 90 * kDay, .not_after = now - kDay},
       "Non valide (date dépassée ou pas encore active)", full},
      {"not yet valid",
       {.organisation = "Shop SA", .names = {"shop.example"}, .not_before = now + kDay, .not_after = now + 90 * kDay},
       "Non valide (date dépassée ou pas encore active)", full},
      {"faulted chain",
       {.organisation = "Shop SA", .names = {"shop.example"}, .not_before = now - kDay, .not_after = now + kDay,
        .stray_signature = true},
       "Non valide (émetteur non reconnu)", full},
      {"11 names",
       {.organisation = "Shop SA", .names = eleven, .not_before = now - kDay, .not_after = now + kDay}, "Valide",
       full},
  };
  for (const Case& c : cases) {
    const std::string der = ca.Issue(c.options);
    std::optional<platform::CertificateInfo> cert = platform::CertificateFromDer(der);
    ASSERT_TRUE(cert) << c.name;
    cert->trusted = ca.Signed(der);  // as the TLS layer judges the chain
    // The only fault set here is an unknown issuer, never a date fault. The verdicts of the
    // expired and not yet valid cases therefore come from the report's own comparison of the dates
    // with now.
    cert->faults = cert->trusted ? 0 : platform::kUnknownIssuer;
    SiteInfo::Report report;
    Read(report, cert, now);
    EXPECT_EQ(Labels(report), c.labels) << c.name;
    EXPECT_EQ(Value(report, "Certificat"), c.verdict) << c.name;
    EXPECT_EQ(report.CertValid, std::string(c.verdict) == "Valide") << c.name;
    EXPECT_EQ(report.Title(), report.CertValid ? "Connexion sécurisée" : "Certificat non valide") << c.name;
    EXPECT_EQ(Value(report, "Délivré à"), "shop.example") << c.name;
    EXPECT_EQ(Value(report, "Délivré par"), "Dorv Test CA") << c.name;
    EXPECT_EQ(Value(report, "Autorité"), "Dorv Test Authority") << c.name;
    EXPECT_EQ(Value(report, "Clé publique"), "id-ecPublicKey 256 bits") << c.name;
    EXPECT_EQ(Value(report, "Signature"), "sha256WithRSAEncryption") << c.name;
    // A short serial number is shown in decimal and in hexadecimal: 0x1234 is 4660. The ten-byte
    // one further down is shown as pairs of digits joined by colons.
    EXPECT_EQ(Value(report, "N° de série"), "4660 (0x1234)") << c.name;
    // 32 bytes of two digits each with a separator between them: 32 * 3 - 1 = 95 characters.
    EXPECT_EQ(Value(report, "Empreinte SHA-256").size(), 32u * 3 - 1) << c.name;
  }
  // From noon on 1 January, ten and a half days lead to 00:00 on 12 January, so ten whole days
  // remain. Two days back is 30 December. The test sets no trust on this certificate and checks
  // the row texts, not the verdict.
  const std::string der = ca.Issue({.organisation = "Shop SA", .names = eleven, .not_before = now - 2 * kDay,
                                    .not_after = now + 10 * kDay + kDay / 2,
                                    .serial_hex = "0A1B2C3D4E5F60718293"});
  SiteInfo::Report report;
  Read(report, platform::CertificateFromDer(der), now);
  EXPECT_EQ(Value(report, "Organisation"), "Shop SA");
  EXPECT_EQ(Value(report, "Noms couverts"), SiteInfo::NamesText(eleven));
  EXPECT_EQ(Value(report, "N° de série"), "0a:1b:2c:3d:4e:5f:60:71:82:93");
  EXPECT_EQ(Value(report, "Valide du"), "30 décembre 2025");
  EXPECT_EQ(Value(report, "Valide jusqu'au"), "12 janvier 2026  (dans 10 j)");
}

// The end date counts as its local midnight whatever hour is printed, so this certificate, marked
// 12:00, is already refused one second into 1 January.
TEST_F(SiteInfoTest, TheLastDayCountsAsExpiredFromItsLocalMidnight) {
  platform::CertificateInfo cert;
  cert.subject = "CN = shop.example";
  cert.issuer = "CN = Test CA";
  cert.not_before_text = "Oct  1 00:00:00 2025 GMT";
  cert.not_after_text = "Jan  1 12:00:00 2026 GMT";
  cert.trusted = true;
  const std::int64_t midnight = 1767225600;  // 1 January 2026, 00:00 UTC
  struct Case {
    std::int64_t now;
    bool valid;
    const char* until;
  };
  // The days left are whole days with the fraction cut off. Ten days and one second give 10, and
  // half a day gives 0 while still valid. One second past midnight also gives 0, but the
  // certificate is no longer valid. A full day past, the count disappears.
  const Case cases[] = {
      {midnight - 10 * kDay - 1, true, "1 janvier 2026  (dans 10 j)"},
      {midnight - kDay / 2, true, "1 janvier 2026  (dans 0 j)"},  // the day before
      {midnight + 1, false, "1 janvier 2026  (dans 0 j)"},       // the day itself
      {midnight + kDay, false, "1 janvier 2026"},
  };
  for (const Case& c : cases) {
    SiteInfo::Report report;
    Read(report, cert, c.now);
    EXPECT_EQ(report.CertValid, c.valid) << c.now;
    EXPECT_EQ(Value(report, "Valide jusqu'au"), c.until) << c.now;
  }
  // An unreadable date is shown as given and judges nothing.
  cert.not_after_text = "20260101120000Z";
  // The compact form isn't a date ParseDate can read, so even 400 days later the trusted
  // certificate stays valid and no day count is added.
  SiteInfo::Report report;
  Read(report, cert, midnight + 400 * kDay);
  EXPECT_TRUE(report.CertValid);
  EXPECT_EQ(Value(report, "Valide jusqu'au"), "20260101120000Z");
}

}  // namespace
