// The vault key in the session's real Secret Service: made once, found again
// by the next run, kept nowhere else; and a vault that fails closed without it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "platform/crypto.h"
#include "platform/keychain.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace crypto = platform::crypto;
using platform::crypto::Secret;

class VaultKeyringTest : public testsupport::VaultFixture {
 protected:
  std::optional<std::string> Item(const char* account) {
    return platform::keychain::Lookup(vault_.service, account);
  }
  // Every file under the test's home that holds the bytes.
  std::vector<std::string> FilesHolding(const std::string& bytes) {
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(home_.Root())) {
      if (!item.is_regular_file()) continue;
      std::ifstream in(item.path(), std::ios::binary);
      std::stringstream all;
      all << in.rdbuf();
      if (all.str().find(bytes) != std::string::npos) found.push_back(item.path().string());
    }
    return found;
  }
};

TEST_F(VaultKeyringTest, TheKeyIsMadeOnceFoundAgainAndKeptOnlyInTheKeyring) {
  EXPECT_FALSE(Item("vault-key"));
  ASSERT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kOpen);
  EXPECT_FALSE(Vault::Exists());  // an empty vault writes no file until its first edit
  const std::optional<std::string> stored = Item("vault-key");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 44u);
  const std::string key = crypto::Base64Decode(*stored).value();
  EXPECT_EQ(key.size(), 32u);

  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pa55-wörd", "note", ""), 0);
  clock_.Advance(1000);
  ASSERT_EQ(Vault::Add("Mail", "https://mail.test", "bob", "other", "", "otpauth://x"), 1);
  ASSERT_TRUE(Vault::Trash(1));
  const std::string id0 = Vault::IDAt(0);
  const double trashed = Vault::DeletedAt(1);

  // A new run: nothing of the program's state survives.
  Vault::testing::Reset();
  ASSERT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kOpen);
  EXPECT_EQ(Item("vault-key"), stored);  // found, not made again
  ASSERT_EQ(Vault::Count(), 2);
  EXPECT_EQ(Vault::IDAt(0), id0);
  EXPECT_EQ(Vault::PassAt(0), "pa55-wörd");
  EXPECT_EQ(Vault::NotesAt(0), "note");
  EXPECT_EQ(Vault::OTPAt(1), "otpauth://x");
  EXPECT_EQ(Vault::DeletedAt(1), trashed);

  // Neither key, in either form, nor a password, is in any file.
  const std::optional<std::string> index_item = Item("index-key");
  ASSERT_TRUE(index_item);
  const std::string index_key = crypto::Base64Decode(*index_item).value();
  for (const std::string& form : {key, *stored, index_key, *index_item})
    EXPECT_EQ(FilesHolding(form), std::vector<std::string>{});
  EXPECT_EQ(FilesHolding("pa55-wörd"), std::vector<std::string>{});
}

TEST_F(VaultKeyringTest, AVaultWithoutItsKeyIsNeverGivenANewOne) {
  ASSERT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kOpen);
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  Vault::testing::Reset();
  ASSERT_TRUE(platform::keychain::Delete(vault_.service, "vault-key"));

  EXPECT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kKeyMissing);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_FALSE(Item("vault-key"));
  EXPECT_NE(Vault::ErrorText(Vault::Opened::kKeyMissing).find("« coffre.dorvvault »"), std::string::npos);

  // A key of the wrong size in the keyring is a keyring error, not a missing key.
  const std::string short_key = crypto::Base64Encode(std::string(31, 'x'));
  ASSERT_TRUE(platform::keychain::Store(vault_.service, "vault-key", short_key));
  EXPECT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kNoKeyring);
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kNoKeyring), "Impossible d'utiliser la clé du coffre dans le trousseau (code -1).");
}

TEST_F(VaultKeyringTest, ItemsAreOnlyAddedNeverReplaced) {
  const Secret first(std::string(32, 'a'));
  ASSERT_TRUE(VaultKeychain::Store(first, "vault-key"));
  EXPECT_EQ(VaultKeychain::LastStatus, 0);
  EXPECT_FALSE(VaultKeychain::Store(Secret(std::string(32, 'b')), "vault-key"));
  EXPECT_EQ(VaultKeychain::LastStatus, VaultKeychain::kDuplicateItem);
  EXPECT_EQ(VaultKeychain::Load("vault-key"), first);

  EXPECT_FALSE(VaultKeychain::Store(Secret(std::string(16, 'c')), "index-key"));
  EXPECT_EQ(VaultKeychain::LastStatus, 0);
  EXPECT_FALSE(VaultKeychain::Load("index-key"));
  EXPECT_EQ(VaultKeychain::LastStatus, VaultKeychain::kItemNotFound);

  EXPECT_FALSE(VaultKeychain::LoadSync("vault-key"));
  EXPECT_FALSE(VaultKeychain::StoreSync(first, "vault-key"));
  EXPECT_EQ(VaultKeychain::LastStatus, VaultKeychain::kNotAvailable);
}

// The session bus is looked up once per process: ctest runs each test in a process of its own.
TEST_F(VaultKeyringTest, WithoutASecretServiceTheVaultStaysShutAndWritesNothing) {
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home_.Root() / "no-bus").string()).c_str(), 1);
  EXPECT_EQ(Vault::OpenFromKeychain(), Vault::Opened::kNoKeyring);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), -1);
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kNoKeyring),
            "Aucun trousseau ne fonctionne dans cette session. Démarrez un service de trousseau (par exemple "
            "gnome-keyring-daemon ou KWallet), puis réessayez.");
  EXPECT_FALSE(fs::exists(Settings::DataFolder() / "coffre.dorvvault"));
  EXPECT_FALSE(Vault::KnownLoaded());
}

}  // namespace
