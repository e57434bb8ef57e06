#pragma once
// The vault's two keys in the desktop keyring: items of the service
// "RezuVidVault", accounts "vault-key" and "index-key", each holding its 32
// bytes as 44 characters of Base64. Items are only ever added, never replaced,
// so a key that seals a file cannot be lost to a second one.
//
// There is no keyring here that carries items to the user's other machines:
// LoadSync and StoreSync always answer kNotAvailable.

#include <optional>
#include <string>

#include "platform/crypto.h"

namespace VaultKeychain {

using platform::crypto::Secret;

// Status values of the last operation, in the keychain's own numbering.
inline constexpr long long kOk = 0;
inline constexpr long long kItemNotFound = -25300;
inline constexpr long long kDuplicateItem = -25299;
inline constexpr long long kNotAvailable = -25291;           // no Secret Service (or no sync keyring)
inline constexpr long long kInteractionNotAllowed = -25308;  // keyring locked, or its prompt dismissed
inline constexpr long long kInternalError = -26276;          // any other keyring error
inline constexpr long long kBadContent = -1;                 // an item that is not a 32-byte key

inline constexpr const char* kVaultAccount = "vault-key";
inline constexpr const char* kIndexAccount = "index-key";

// Set to 0 when each of the four operations begins, then to its outcome.
extern long long LastStatus;

// The key of the account; nothing when there is none (kItemNotFound), the
// keyring fails, or the item is not the Base64 of 32 bytes (kBadContent).
std::optional<Secret> Load(const std::string& account);
// Adds the item; false for a key that is not 32 bytes (nothing written,
// LastStatus 0), an item that exists already (kDuplicateItem, the old one
// kept) or a keyring failure.
bool Store(const Secret& key, const std::string& account);
std::optional<Secret> LoadSync(const std::string& account);
bool StoreSync(const Secret& key, const std::string& account);

namespace testing {
// Tests share one keyring and run side by side: each uses a service of its own.
void SetService(const std::string& service);
std::string Service();
}  // namespace testing

}  // namespace VaultKeychain
