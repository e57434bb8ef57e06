// Opening and locking the vault with stand-ins for the session check, the
// keyring, the screen and the clock: the unlock's codes, when a key may be
// made, and the watch that locks by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using VaultUnlockTest = testsupport::VaultFakesFixture;

// Open by the unlock's own mark: Lock sets it to 0, and reading it never locks.
bool IsOpen() { return Vault::UnlockedAt() != 0; }

TEST_F(VaultUnlockTest, AKeyIsMadeOnlyWhenNoVaultExistsHereOrInTheCloud) {
  // Nothing anywhere: a key is made, and an empty vault writes no file.
  answers_ = {kPassword};
  ASSERT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  ASSERT_TRUE(KeyItem());
  EXPECT_FALSE(fs::exists(LocalFile()));
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  Vault::Lock();

  // The local vault exists, its key is gone: no new key.
  platform::keychain::Delete(vault_.service, "vault-key");
  answers_ = {kPassword};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kKeyMissing);
  EXPECT_FALSE(KeyItem());
  EXPECT_FALSE(Vault::IsActive());

  // Only the cloud copy exists, and sync is on: no new key either.
  fs::remove(LocalFile());
  Settings::SyncChoices().SyncVault = true;
  testsupport::WriteText(CloudCopy(), Sealed(std::string(32, 'x'), "{}"));
  answers_ = {kPassword};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kKeyMissing);
  EXPECT_FALSE(KeyItem());

  // With the copy gone the first unlock makes the key and writes both files at once.
  fs::remove(CloudCopy());
  answers_ = {kPassword};
  ASSERT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  EXPECT_TRUE(KeyItem());
  EXPECT_TRUE(fs::exists(LocalFile()));
  EXPECT_EQ(testsupport::ReadText(CloudCopy()), testsupport::ReadText(LocalFile()));
  EXPECT_EQ(Vault::SyncInfo(), "Active.");
}

TEST_F(VaultUnlockTest, RefusalUnavailableCheckKeyringFailureAndUnreadableFileEachHaveTheirCode) {
  answers_ = {std::nullopt};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kCancelled);

  MacAuth::testing::SetVerifyHook([](const std::string&) {
    MacAuth::Detail = "pas de compte";
    return 2;
  });
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kNoCheck);
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kNoCheck), "L'authentification du système n'est pas disponible : pas de compte.");
  MacAuth::testing::SetVerifyHook([](const std::string&) { return 0; });

  platform::keychain::testing::FailWith(platform::keychain::Status::Refused);
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kNoKeyring);
  EXPECT_EQ(Vault::ErrorText(Vault::Opened::kNoKeyring), "Impossible d'utiliser la clé du coffre dans le trousseau (code -25308).");
  EXPECT_FALSE(Vault::IsActive());
  platform::keychain::testing::FailWith(platform::keychain::Status::Ok);

  // A vault sealed under another key: locked, nothing read, the file left as it was.
  StoreKey(std::string(32, 'a'));
  const std::string other = Sealed(std::string(32, 'b'), R"({"e":[{"id":"A1","n":"ann","p":"pw"}],"x":{}})");
  testsupport::WriteText(LocalFile(), other);
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kUnreadable);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(Vault::Count(), 0);
  EXPECT_EQ(testsupport::ReadText(LocalFile()), other);

  // The right key opens it.
  testsupport::WriteText(LocalFile(),
                         Sealed(std::string(32, 'a'), R"({"e":[{"id":"A1","n":"ann","p":"pw"}],"x":{}})"));
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::PassAt(0), "pw");
}

TEST_F(VaultUnlockTest, ADamagedFileSetAsideIsToldOnceWithItsNewName) {
  std::vector<std::string> alerts;
  platform::dialogs::testing::SetAlertHook([&](const std::string& message) { alerts.push_back(message); });
  StoreKey(std::string(32, 'a'));
  testsupport::WriteText(Settings::DataFolder() / "coffre.precedent",
                         Sealed(std::string(32, 'a'), R"({"e":[{"id":"A1","n":"ann","p":"pw"}],"x":{}})"));
  testsupport::WriteText(LocalFile(), "DORVVAULT1\ndamaged\n");

  answers_ = {kPassword};
  ASSERT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  EXPECT_EQ(Vault::Count(), 1);
  std::string aside;
  for (const auto& item : fs::directory_iterator(Settings::DataFolder()))
    if (item.path().filename().string().rfind("coffre.endommage-", 0) == 0) aside = item.path().filename();
  ASSERT_FALSE(aside.empty());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("Le coffre est illisible"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find(aside), std::string::npos) << alerts[0];

  // Told once: the next opening finds the good file in place.
  Vault::Lock();
  answers_ = {kPassword};
  ASSERT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  EXPECT_EQ(alerts.size(), 1u);
  platform::dialogs::testing::SetAlertHook(nullptr);
}

TEST_F(VaultUnlockTest, NoKeyringInTheSessionSaysWhatToStartInEveryLanguage) {
  platform::keychain::testing::FailWith(platform::keychain::Status::NoService);
  answers_ = {kPassword};
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kNoKeyring);
  std::set<std::string> texts;
  for (const char* language : {"fr", "en", "de", "es", "it", "nl", "pl"}) {
    Settings::Language().AppLanguage = language;
    Loc::testing::Reset();
    const std::string text = Vault::ErrorText(Vault::Opened::kNoKeyring);
    EXPECT_NE(text.find("gnome-keyring-daemon"), std::string::npos) << language << ": " << text;
    EXPECT_EQ(text.find("25291"), std::string::npos) << language << ": " << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 7u);  // each language its own words
  platform::keychain::testing::FailWith(platform::keychain::Status::Ok);
}

TEST_F(VaultUnlockTest, LockForgetsTheKeyEntriesAndTombstonesButNotTheKeyring) {
  vault_.Open();
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  ASSERT_GE(Vault::Add("Mail", "https://mail.test", "bob", "pw2", "", ""), 0);
  ASSERT_TRUE(Vault::Purge(1));
  ASSERT_FALSE(Vault::Purges().empty());
  Vault::Lock();
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(Vault::Count(), 0);
  EXPECT_TRUE(Vault::Purges().empty());
  EXPECT_EQ(Vault::UnlockedAt(), 0);
  EXPECT_EQ(Vault::Add("t", "https://a.test", "u", "p", "", ""), -1);  // no key: nothing written
  vault_.Open();
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::PassAt(0), "pw");
}

TEST_F(VaultUnlockTest, TheWatchLocksAtTheAutoLockTimeWithoutBeingAsked) {
  struct Case {
    int setting;
    int seconds;
  };
  for (const Case c : {Case{1, 60}, Case{60, 3600}, Case{0, 300}, Case{61, 3600}, Case{-2, 300}}) {
    SCOPED_TRACE(c.setting);
    Settings::Privacy().VaultLockMinutes = c.setting;
    vault_.Open();
    clock_.Advance(c.seconds * 1000);
    EXPECT_TRUE(IsOpen());
    clock_.Advance(1000);
    EXPECT_FALSE(IsOpen());  // locked by the watch: nobody asked IsActive
    clock_.Advance(1000);
    EXPECT_FALSE(Vault::WatchRunning());
  }
}

TEST_F(VaultUnlockTest, AnUnlockOfAnOpenVaultAsksNothingAndStartsTheTimeAgain) {
  vault_.Open();
  const std::size_t asked = messages_.size();
  clock_.Advance(240 * 1000);
  EXPECT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  EXPECT_EQ(messages_.size(), asked);
  clock_.Advance(299 * 1000);
  EXPECT_TRUE(IsOpen());
  clock_.Advance(2000);
  EXPECT_FALSE(IsOpen());
}

TEST_F(VaultUnlockTest, APauseOfMoreThanThirtySecondsLocks) {
  vault_.Open();
  clock_.SetWall(clock_.Wall() + 29);
  clock_.Advance(1000);  // a gap of exactly 30 s
  EXPECT_TRUE(IsOpen());
  clock_.SetWall(clock_.Wall() + 30);
  clock_.Advance(1000);  // 31 s
  EXPECT_FALSE(IsOpen());
}

TEST_F(VaultUnlockTest, ALockedScreenLocksAtTheNextTickAndTheWatchStops) {
  vault_.Open();
  clock_.Advance(3000);
  EXPECT_TRUE(IsOpen());
  screen_locked_ = true;
  clock_.Advance(1000);
  EXPECT_FALSE(IsOpen());
  clock_.Advance(1000);
  EXPECT_FALSE(Vault::WatchRunning());
}

TEST_F(VaultUnlockTest, SyncInfoTellsTheStateOfPasswordSync) {
  EXPECT_EQ(Vault::SyncInfo(), "Désactivée.");
  Settings::SyncChoices().SyncVault = true;
  EXPECT_EQ(Vault::SyncInfo(), "Démarrera à la prochaine ouverture du coffre (Mots de passe…).");
  // No cloud folder: the unlock's save cannot push, and says so.
  vault_.Open();
  EXPECT_EQ(Vault::SyncInfo(), "Le dossier cloud est introuvable.");
  fs::create_directories(CloudFolder());
  Vault::Lock();
  vault_.Open();
  EXPECT_EQ(Vault::SyncInfo(), "Active.");
  EXPECT_TRUE(fs::exists(CloudCopy()));
}

}  // namespace
