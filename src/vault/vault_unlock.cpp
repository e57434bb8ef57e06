// Opening the vault with its key from the keyring, and locking it again.
#include "core/loc.h"
#include "core/numbers.h"
#include "vault/mac_auth.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_keychain.h"
#include "vault/vault_state.h"

namespace Vault {
namespace {

using detail::S;

constexpr std::size_t kKeySize = 32;

}  // namespace

int OpenWithKey(Secret key) {
  Lock();
  S().key = std::move(key);
  if (Exists() && !ReadFile()) {
    Lock();
    return 4;
  }
  S().unlocked_at = Stamp();
  return 0;
}

int OpenFromKeychain() {
  std::optional<Secret> key = VaultKeychain::Load(VaultKeychain::kVaultAccount);
  if (!key) {
    // A new key only when the keyring says there is none and no vault needs one.
    if (VaultKeychain::LastStatus != VaultKeychain::kItemNotFound) return 3;
    if (Exists()) return 5;
    key = VaultCrypto::RandomBytes(kKeySize);
    if (!key) return 3;
    if (!VaultKeychain::Store(*key, VaultKeychain::kVaultAccount)) return 3;
  }
  return OpenWithKey(std::move(*key));
}

int Unlock(const std::string& reason) {
  if (IsActive()) {
    S().unlocked_at = Stamp();
    return 0;
  }
  Lock();
  const int verified = MacAuth::Verify(reason);
  if (verified == 1) return 1;
  if (verified != 0) return 2;
  return OpenFromKeychain();
}

void Lock() {
  if (S().key) S().key->Clear();
  S().key.reset();
  S().purged.clear();
  detail::ClearEntries();
  S().unlocked_at = 0;
  S().keep_backup = false;
}

bool IsActive() { return S().key.has_value(); }

double UnlockedAt() { return S().unlocked_at; }

std::string ErrorText(int code) {
  switch (code) {
    case 1:
      return Loc::T("Authentification annulée.");
    case 2:
      return Loc::T("L'authentification macOS n'est pas disponible : ") + MacAuth::Detail + ".";
    case 3:
      return Loc::T("Impossible d'utiliser la clé du coffre dans le trousseau (code ") +
             Numbers::Str(static_cast<std::int64_t>(VaultKeychain::LastStatus)) + ").";
    case 4:
      return Loc::T(
          "Le coffre est illisible : fichier endommagé, ou clé différente de celle qui l'a chiffré.");
    case 5:
      return Loc::T(
          "Le coffre existe mais sa clé est introuvable dans le trousseau. Restaurez le trousseau, "
          "ou renommez le fichier « coffre.dorvvault » pour repartir d'un coffre vide.");
    default:
      return Loc::T("Erreur inconnue.");
  }
}

}  // namespace Vault
