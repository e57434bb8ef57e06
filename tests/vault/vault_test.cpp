// Opening the vault with the session password, and its entries by site.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "core/settings.h"
#include "platform/loop.h"
#include "support/waits.h"
#include "vault/mac_auth.h"
#include "vault/vault_fixture.h"

namespace {

using VaultTest = testsupport::VaultFixture;

TEST_F(VaultTest, UnlockAsksWithTheReasonAndChecksTheRealUsersPassword) {
  // $USER names someone else: the check must go by the real uid.
  setenv("USER", "someone-else", 1);
  answers_ = {"", "wrong", kPassword};
  EXPECT_EQ(Vault::Unlock("afficher vos mots de passe"), Vault::Opened::kOpen);
  EXPECT_TRUE(Vault::IsActive());

  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_EQ(messages_[0], "Entrez le mot de passe de votre session pour afficher vos mots de passe.");
  // An empty field is no try: the wrong password alone leaves its message.
  EXPECT_EQ(errors_, (std::vector<std::string>{"", "", "Mot de passe incorrect."}));
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(checked_users_, (std::vector<std::string>{me->pw_name, me->pw_name}));

  // Open stays open: nothing more is asked.
  EXPECT_EQ(Vault::Unlock("remplir le mot de passe de ce site"), Vault::Opened::kOpen);
  EXPECT_EQ(messages_.size(), 3u);
}

TEST_F(VaultTest, CancelOrFiveWrongPasswordsLeaveTheVaultShut) {
  answers_ = {"wrong", std::nullopt};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kCancelled);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(Vault::Add("t", "https://a.test", "u", "p", "", ""), -1);
  EXPECT_EQ(Vault::Count(), 0);

  // Five more wrong ones end the dialog as refused; the right one is never reached.
  answers_ = {"w1", "w2", "w3", "w4", "w5", kPassword};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kCancelled);
  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(Vault::IsActive());
}

TEST_F(VaultTest, ThePasswordDialogIsTheOneSetAndNoneRefuses) {
  std::vector<std::string> reasons;
  bool accept = true;
  MacAuth::SetPasswordPrompt([&](const std::string& reason) {
    reasons.push_back(reason);
    return accept;
  });
  EXPECT_EQ(MacAuth::PasswordFallback("a"), 0);
  accept = false;
  EXPECT_EQ(MacAuth::PasswordFallback("b"), 1);
  EXPECT_EQ(reasons, (std::vector<std::string>{"a", "b"}));
  MacAuth::SetPasswordPrompt(nullptr);
  EXPECT_EQ(MacAuth::PasswordFallback("c"), 1);
  EXPECT_TRUE(messages_.empty());  // the program's own dialog never showed
}

TEST_F(VaultTest, RepeatedFailuresHoldTheCheckBackLongerEachTimeAlsoAfterARestart) {
  auto attempt = [&](const std::string& password) {
    const std::size_t asked = checked_users_.size();
    std::optional<bool> answer;
    MacAuth::CheckPassword(password, [&](bool ok) { answer = ok; });
    EXPECT_TRUE(platform::RunLoopUntil([&] { return answer.has_value(); }, testsupport::kWaitMs));
    return std::make_pair(answer.value_or(true), checked_users_.size() > asked);
  };
  const double start = clock_.Wall();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("wrong"), std::make_pair(false, true));
  // The count is kept in the data folder, private: a new run still holds back.
  const std::filesystem::path kept = Settings::DataFolder() / "authentification_echecs.txt";
  ASSERT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Vault::testing::Reset();
  MacAuth::testing::Reset();
  // Within 5 s of the third failure even the right password fails, unasked and uncounted.
  clock_.SetWall(start + 4.9);
  EXPECT_EQ(attempt(kPassword), std::make_pair(false, false));
  clock_.SetWall(start + 5);
  EXPECT_EQ(attempt("wrong"), std::make_pair(false, true));
  // The fourth failure makes the wait 10 s.
  clock_.SetWall(start + 14.9);
  EXPECT_EQ(attempt(kPassword), std::make_pair(false, false));
  clock_.SetWall(start + 15);
  EXPECT_EQ(attempt(kPassword), std::make_pair(true, true));
  // Accepted resets the count: the next wrong one is checked at once.
  EXPECT_EQ(attempt("wrong"), std::make_pair(false, true));
  EXPECT_EQ(attempt(""), std::make_pair(false, false));
}

TEST_F(VaultTest, ErrorTexts) {
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kCancelled), "Authentification annulée.");
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kNoCheck), "L'authentification du système n'est pas disponible : .");
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kOpen), "Erreur inconnue.");
  EXPECT_EQ(Vault::ErrorText(static_cast<Vault::Opened>(9)), "Erreur inconnue.");
}

TEST_F(VaultTest, EntriesOfASiteComeExactHostFirstThenTheSiteEachNewestFirst) {
  Open();
  auto add = [&](const std::string& url, const std::string& user) {
    clock_.Advance(1000);
    return Vault::Add("", url, user, "pw", "", "");
  };
  const int old_exact = add("https://shop.example.com/login", "ann");
  const int other_host = add("https://example.com", "bob");
  const int elsewhere = add("https://other.test", "cy");
  const int new_exact = add("https://www.SHOP.example.com", "dee");
  const int no_host = add("", "eve");
  (void)elsewhere;
  (void)no_host;
  EXPECT_EQ(Vault::FindForHost("shop.example.com"), (std::vector<int>{new_exact, old_exact, other_host}));
  EXPECT_TRUE(Vault::FindForHost("").empty());

  EXPECT_EQ(Vault::IndexOfID(Vault::IDAt(other_host)), other_host);
  EXPECT_EQ(Vault::IndexOfID(Vault::IDAt(other_host).substr(0, 15)), -1);
  EXPECT_TRUE(std::regex_match(Vault::IDAt(old_exact), std::regex("[0-9A-F]{16}")));
  EXPECT_NE(Vault::IDAt(old_exact), Vault::IDAt(new_exact));
  EXPECT_THROW(Vault::UserAt(Vault::Count()), std::out_of_range);
  EXPECT_THROW(Vault::UserAt(-1), std::out_of_range);
}

}  // namespace
