// What the key tool offers for a page's site.
#include "autofill/account_menu.h"

#include <gtest/gtest.h>

#include "vault/vault_fixture.h"

namespace {

// The accounts are real vault entries: the int that Vault::Add returns goes into the lists given
// to AccountMenu, and what comes back is compared with exact values.
class AccountMenuTest : public testsupport::VaultFixture {
 protected:
  void SetUp() override {
    VaultFixture::SetUp();
    Open();
  }
  // The defaulted comparison lets EXPECT_EQ match whole vectors, so a missing, extra or reordered
  // row fails as much as a wrong caption.
  struct Shown {
    std::string caption, tag;
    bool enabled, separator;
    bool operator==(const Shown&) const = default;
  };
  // Copies just the four compared fields; a change to anything else an Item holds goes unnoticed
  // here.
  static std::vector<Shown> Shape(const std::vector<platform::popup::Item>& items) {
    std::vector<Shown> out;
    for (const auto& item : items) out.push_back({item.caption, item.tag, item.enabled, item.separator});
    return out;
  }
};

TEST_F(AccountMenuTest, OnlyTheSitesSingleAccountOnThePageHostWithoutCodeFillsAtOnce) {
  const int plain = Vault::Add("Shop", "https://shop.test/login", "ann", "pw", "", "");
  const int coded = Vault::Add("Shop", "https://shop.test", "bob", "pw", "", "JBSWY3DPEHPK3PXP");
  const int sub = Vault::Add("Shop", "https://id.shop.test", "cy", "pw", "", "");
  const struct {
    // -1 means nothing is filled at once. A single account gets it for having a code (bob) or for
    // sitting on id.shop.test instead of shop.test (cy); plain, which fills when alone, no longer
    // does once cy is listed beside it.
    std::vector<int> list;
    int fill;
  } cases[] = {
      {{plain}, plain}, {{coded}, -1}, {{sub}, -1}, {{plain, sub}, -1}, {{}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AccountMenu::DirectFill("shop.test", c.list), c.fill) << c.list.size();
}

TEST_F(AccountMenuTest, MenuListsTheSitesAccountsOrSaysThereAreNone) {
  // With no account, the notice is a disabled row without a tag, and the add and open rows follow
  // even though the third argument is left out.
  EXPECT_EQ(Shape(AccountMenu::Items("shop.test", {})),
            (std::vector<Shown>{{"Aucun mot de passe enregistré pour shop.test", "", false, false},
                                {"", "", true, true},
                                {"Ajouter un mot de passe pour ce site…", "pwnew", true, false},
                                {"Ouvrir Mots de passe…", "passwords", true, false}}));

  const int ann = Vault::Add("Shop", "https://shop.test", "ann", "pw", "", "");
  // The empty user name makes the caption fall back on the title, "Compte pro"; cy, on another
  // host, gets that host in brackets.
  const int untitled_user = Vault::Add("Compte pro", "https://shop.test", "", "pw", "", "");
  const int other = Vault::Add("Shop ID", "https://id.shop.test", "cy", "pw", "", "");
  EXPECT_EQ(
      Shape(AccountMenu::Items("shop.test", {ann, untitled_user, other})),
      (std::vector<Shown>{{"Remplir avec ann", "pwfill:" + Vault::IDAt(ann), true, false},
                          {"Remplir avec Compte pro", "pwfill:" + Vault::IDAt(untitled_user), true, false},
                          {"Remplir avec cy (id.shop.test)", "pwfill:" + Vault::IDAt(other), true, false}}));

  // An account with a one-time code offers to copy it; the key tool's own menu ends with the two more items.
  const int coded = Vault::Add("Shop", "https://shop.test", "dee", "pw", "", "JBSWY3DPEHPK3PXP");
  // Tags carry the vault's ID, not the int from Add; both rows of this account share it behind
  // different prefixes.
  const std::string id = Vault::IDAt(coded);
  EXPECT_EQ(Shape(AccountMenu::Items("shop.test", {coded}, true)),
            (std::vector<Shown>{{"Remplir avec dee", "pwfill:" + id, true, false},
                                {"Copier le code de vérification (dee)", "pwcode:" + id, true, false},
                                {"", "", true, true},
                                {"Ajouter un mot de passe pour ce site…", "pwnew", true, false},
                                {"Ouvrir Mots de passe…", "passwords", true, false}}));
}

// As the engine counts a secure context: https, and plain http on this machine only.
TEST(AccountMenuPagesTest, HttpsPagesAndThisMachinesOwnHttpPagesReceivePasswords) {
  const std::pair<const char*, bool> cases[] = {
      {"https://shop.test/login", true},     {"http://localhost/", true},
      {"http://localhost:8080/login", true}, {"http://127.0.0.1:8080/login", true},
      {"HTTP://127.9.8.7/", true},           {"http://[::1]:8080/", true},
      {"http://app.localhost:3000/", true},  {"http://shop.test/login", false},
      {"http://127.0.0.1.evil.test/", false}, {"http://localhost.evil.test/", false},
      {"http://192.168.1.2/", false},        {"http://[::2]/", false},
      {"file:///tmp/login.html", false},     {"ftp://127.0.0.1/", false},
  };
  for (const auto& [url, fillable] : cases) EXPECT_EQ(AccountMenu::FillablePage(url), fillable) << url;
}

TEST_F(AccountMenuTest, GuardNamesTheHostAsOneQuotedLiteral) {
  // The quotes inside the host must come out as \' so that alert(1) stays text within the literal;
  // go() runs only past the early return.
  EXPECT_EQ(AccountMenu::Guarded("x.test'+alert(1)+'", "go();"),
            "(function(){var "
            "h=location.host;if(!((h==='x.test\\'+alert(1)+\\''||h==='www.'+'x.test\\'+alert(1)+\\'')"
            "&&" + std::string(AccountMenu::kFillableLocationJs) + "))return;go();})();");
}

}  // namespace
