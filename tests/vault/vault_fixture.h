#pragma once
// Opens the vault without a person or a real password: the password dialog's
// user is a queue of answers and the session password check is a stand-in
// that knows one password. The vault's keys go to keyring items of a service
// of this test's own, removed at the end, and the vault module starts afresh.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "passwords/password_prompt_window.h"
#include "platform/crypto.h"
#include "platform/keychain.h"
#include "platform/password_dialog.h"
#include "platform/screen_lock.h"
#include "platform/user_auth.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "vault/mac_auth.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_keychain.h"

namespace testsupport {

class VaultStandIn {
 public:
  static constexpr const char* kPassword = "c0rrect'horse";

  VaultStandIn() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    service = "DorvVaultTest-" + std::to_string(getpid()) + "-" + std::to_string(now);
    saved_service_ = VaultKeychain::testing::Service();
    VaultKeychain::testing::SetService(service);
    Vault::testing::Reset();
    // The vault asks the session password with the program's own dialog, as at start-up.
    PasswordPromptWindow::ServeVault();
    platform::user_auth::testing::SetCheckHook([this](const std::string& user, const std::string& password) {
      checked_users.push_back(user);
      return password == kPassword;
    });
    platform::password_dialog::testing::SetHook([this](platform::PasswordDialog& dialog) {
      messages.push_back(dialog.Message());
      errors.push_back(dialog.Error());
      std::optional<std::string> answer;  // an exhausted queue cancels
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      return answer;
    });
  }
  ~VaultStandIn() {
    Vault::testing::Reset();
    for (const char* account : {VaultKeychain::kVaultAccount, VaultKeychain::kIndexAccount})
      platform::keychain::Delete(service, account);
    VaultKeychain::testing::SetService(saved_service_);
    VaultKeychain::LastStatus = 0;
    platform::password_dialog::testing::SetHook(nullptr);
    platform::user_auth::testing::SetCheckHook(nullptr);
    MacAuth::SetPasswordPrompt(nullptr);
  }
  VaultStandIn(const VaultStandIn&) = delete;
  VaultStandIn& operator=(const VaultStandIn&) = delete;

  // Opens the vault with the right password at the first try.
  void Open() {
    answers = {kPassword};
    ASSERT_EQ(Vault::Unlock("tester"), Vault::Opened::kOpen);
  }

  std::deque<std::optional<std::string>> answers;  // what the user does at each turn of the dialog
  std::vector<std::string> messages, errors;       // the dialog's lines at each turn
  std::vector<std::string> checked_users;          // the accounts the password check was asked about
  std::string service;                             // the keyring service of this test

 private:
  std::string saved_service_;
};

class VaultFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPassword = VaultStandIn::kPassword;

  void SetUp() override {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
  }
  void TearDown() override { Loc::testing::Reset(); }

  void Open() { vault_.Open(); }

  TempHome home_;
  VirtualClock clock_;
  VaultStandIn vault_;
  std::deque<std::optional<std::string>>& answers_ = vault_.answers;
  std::vector<std::string>& messages_ = vault_.messages;
  std::vector<std::string>& errors_ = vault_.errors;
  std::vector<std::string>& checked_users_ = vault_.checked_users;
};

// The same with no system service at all: the keyring is held in memory, the
// screen's lock is a flag, the settings that the unlock reads are reset, and
// the cloud folder (made by the test when it wants one) is in the test's home.
class VaultFakesFixture : public VaultFixture {
 protected:
  void SetUp() override {
    VaultFixture::SetUp();
    platform::keychain::testing::UseMemory(true);
    platform::screen_lock::testing::SetHook([this] { return screen_locked_; });
    Settings::SyncChoices().SyncVault = false;
    Settings::Privacy().VaultLockMinutes = 5;
  }
  void TearDown() override {
    Vault::testing::Reset();
    MacAuth::testing::SetVerifyHook(nullptr);
    MacAuth::testing::Reset();
    platform::screen_lock::testing::SetHook(nullptr);
    platform::keychain::testing::UseMemory(false);
    Settings::SyncChoices().SyncVault = false;
    Settings::Privacy().VaultLockMinutes = 5;
    VaultFixture::TearDown();
  }

  std::optional<std::string> KeyItem() { return platform::keychain::Lookup(vault_.service, "vault-key"); }
  void StoreKey(const std::string& key) {
    ASSERT_EQ(platform::keychain::Add(vault_.service, "vault-key", platform::crypto::Base64Encode(key)),
              platform::keychain::Status::Ok);
  }
  // A vault text of the content (the JSON inside the envelope) under key.
  static std::string Sealed(const std::string& key, const std::string& content) {
    return "DORVVAULT1\n" + VaultCrypto::Seal(key, content) + "\n";
  }
  std::filesystem::path CloudFolder() { return home_.Home() / "Cloud"; }
  std::filesystem::path CloudCopy() { return CloudFolder() / "Dorv Web" / "coffre.dorvvault"; }
  std::filesystem::path LocalFile() { return Settings::DataFolder() / "coffre.dorvvault"; }

  bool screen_locked_ = false;
};

}  // namespace testsupport
