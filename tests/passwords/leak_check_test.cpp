// The breach check's pieces without a display: the digests, reading a range
// reply, and the outcome the manager tells.
#include "passwords/leak_check.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings_language.h"
#include "passwords/password_window.h"
#include "support/french_test.h"

namespace {

TEST(LeakCheckTest, Sha1HexGivesFortyUpperCaseDigitsOfTheUtf8Bytes) {
  const struct {
    std::string text, hex;
  } cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"password", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"Noël à Zürich", "7114E223E063AEA6D718B44EA1CAA3F7077527FC"},
      {std::string("\0a", 2), "3106600E0327CA77371F2526DF794ED84322585C"},  // a leading zero byte counts
  };
  for (const auto& c : cases) EXPECT_EQ(LeakCheck::Sha1Hex(c.text), c.hex) << c.text;
}

TEST(LeakCheckTest, CountInReadsTheFirstMatchingLineOfARangeReply) {
  // "password": prefix 5BAA6, this suffix.
  const std::string me = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";
  const std::string other = "0018A45C4D1DEF81644B54AB7F969B88D65";
  const struct {
    std::string body;
    long long count;
  } cases[] = {
      {other + ":3\n" + me + ":3861493\n", 3861493},
      {other + ":3\r\n" + me + ":52\r\n", 52},       // CR LF
      {"1e4c9b93f3f0682250b6cf8331b7ee68fd8:7", 7},  // case ignored, no final LF
      {"  " + me + ":9  \n", 9},                     // blanks around the line
      {other + ":12\n" + me + ":0\n", 0},            // a padding line
      {other + ":12\n", 0},                          // not known
      {"", 0},
      {"<html>garbled</html>", 0},
      {me + ":1:2\n" + me + "\n" + me + ":4\n", 4},              // lines with two colons or none are skipped
      {me + ":5\n" + me + ":6\n", 5},                            // the first match counts
      {me + ":12.9\n", 12},                                      // cut to a whole number
      {me + ":many\n", 0},                                       // no number
      {me + ":-40\n", 0},                                        // never a negative count
      {me + ":99999999999999999999999\n", 9223372036854775807},  // held within range
      {me.substr(1) + ":8\n", 0},                                // the whole suffix must match
  };
  for (const auto& c : cases) EXPECT_EQ(LeakCheck::CountIn(c.body, me), c.count) << c.body;

  // A reply is bounded: one byte over the limit is refused, even with its match first.
  std::string big = me + ":1\n";
  big.resize(LeakCheck::kMaxReplyBytes, 'x');
  EXPECT_EQ(LeakCheck::CountIn(big, me), 1);
  big += 'x';
  EXPECT_EQ(LeakCheck::CountIn(big, me), std::nullopt);
}

class LeakTextsTest : public testsupport::FrenchTest {};

TEST_F(LeakTextsTest, TheOutcomeTellsFoundAndFailedPasswordsAndTheConsentNamesTheService) {
  const std::string offline = "Vérification impossible : une connexion à internet est nécessaire.";
  const struct {
    int found, failed, total;
    std::string text;
  } cases[] = {
      {0, 0, 0, "Aucun mot de passe compromis trouvé."},
      {0, 0, 12, "Aucun mot de passe compromis trouvé."},
      {1, 0, 4, "1 mot de passe compromis : voir « Sécurité »."},
      {2, 0, 4, "2 mots de passe compromis : voir « Sécurité »."},
      {3, 2, 10, "3 mots de passe compromis : voir « Sécurité ». (2 non vérifiés)"},
      {0, 1, 3, "Aucun mot de passe compromis trouvé. (1 non vérifiés)"},
      {2, 5, 5, offline},  // all failed: the found count is not mentioned
      {1, 4, 4, offline},  // a run stopped by a lock reports every entry as failed
  };
  for (const auto& c : cases)
    EXPECT_EQ(PasswordWindow::LeakSummary(c.found, c.failed, c.total), c.text)
        << c.found << " " << c.failed << " " << c.total;

  // Each piece goes through the tables; the brackets are added as they are.
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  EXPECT_EQ(PasswordWindow::LeakSummary(3, 2, 10),
            "3 compromised passwords: see “Security”. (2 not checked)");
  // The consent names the service's domain in every language.
  EXPECT_EQ(PasswordWindow::LeakConsent().rfind("For each password", 0), 0u) << PasswordWindow::LeakConsent();
  EXPECT_NE(PasswordWindow::LeakConsent().find("(api.pwnedpasswords.com)"), std::string::npos);
}

}  // namespace
