// The password manager's page data and file: never a password or a note.
#include "passwords/password_page.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "vault/vault_fixture.h"

namespace {

using PasswordPageTest = testsupport::VaultFixture;

TEST_F(PasswordPageTest, PageDataCarriesSitesAndUserNamesEscaped) {
  EXPECT_EQ(PasswordPage::DataJS(), "[]");
  Open();
  const int a = Vault::Add("L'épicerie </script>", "https://www.Shop.test:443/in", "ann\\n", "s3cret-pass",
                           "my note", "");
  const int b = Vault::Add("", "", "", "other-secret", "", "");
  EXPECT_EQ(PasswordPage::DataJS(), "[{id:'" + Vault::IDAt(a) +
                                        "',t:'L\\'épicerie \\x3c/script>',u:'https://www.Shop.test:443/in',"
                                        "h:'shop.test',n:'ann\\\\n',d:0},{id:'" +
                                        Vault::IDAt(b) + "',t:'',u:'',h:'',n:'',d:0}]");
}

TEST_F(PasswordPageTest, PageFileHoldsTheEntriesOnlyWhileTheVaultIsOpen) {
  const auto file = platform::files::TempFolder() / PasswordPage::kFileName;
  const std::string shut = PasswordPage::WriteWindowPage();
  EXPECT_NE(shut.find(PasswordPage::kFileName), std::string::npos);
  std::string page = testsupport::ReadText(file);
  EXPECT_NE(page.find("var D=[];"), std::string::npos);

  Open();
  Vault::Add("Shop", "https://shop.test", "ann", "s3cret-pass", "my note", "");
  PasswordPage::WriteWindowPage();
  page = testsupport::ReadText(file);
  EXPECT_NE(page.find("n:'ann'"), std::string::npos);
  EXPECT_EQ(page.find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(page.find("my note"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  PasswordPage::DeleteTempPage();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
