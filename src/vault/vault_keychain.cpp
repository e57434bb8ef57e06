/*
 * Keeps 32-byte keys in the desktop keyring as Base64 text, with Load and Store meeting at the one
 * service name. Each operation overwrites the shared LastStatus, so a caller must read it before
 * starting another.
 */
#include "vault/vault_keychain.h"

#include "platform/keychain.h"

namespace VaultKeychain {

long long LastStatus = 0;

namespace {

namespace crypto = platform::crypto;
namespace keychain = platform::keychain;

constexpr std::size_t kKeySize = 32;

// Built on first use and returned by reference, so SetService changes what later Load and Store
// calls see.
std::string& ServiceName() {
  static std::string name = "RezuVidVault";
  return name;
}

long long StatusCode(keychain::Status status) {
  switch (status) {
    case keychain::Status::Ok:
      return kOk;
    case keychain::Status::NotFound:
      return kItemNotFound;
    case keychain::Status::Duplicate:
      return kDuplicateItem;
    case keychain::Status::NoService:
      return kNotAvailable;
    case keychain::Status::Refused:
      return kInteractionNotAllowed;
    case keychain::Status::Failed:
      // Failed, like a value outside the enum, ends at kInternalError.
      break;
  }
  return kInternalError;
}

}  // namespace

std::optional<Secret> Load(const std::string& account) {
  LastStatus = kOk;
  std::string content;
  const keychain::Status status = keychain::Find(ServiceName(), account, content);
  LastStatus = StatusCode(status);
  if (status != keychain::Status::Ok) return std::nullopt;
  std::optional<std::string> bytes = crypto::Base64Decode(content);
  crypto::Wipe(content);
  if (!bytes || bytes->size() != kKeySize) {
    if (bytes) crypto::Wipe(*bytes);
    // Replaces the kOk of the successful find: OpenFromKeychain makes a new key only on
    // kItemNotFound, so a malformed item never leads to one.
    LastStatus = kBadContent;
    return std::nullopt;
  }
  Secret key(*bytes);
  crypto::Wipe(*bytes);
  return key;
}

bool Store(const Secret& key, const std::string& account) {
  LastStatus = kOk;
  if (key.size() != kKeySize) return false;
  std::string content = crypto::Base64Encode(key.view());
  const keychain::Status status = keychain::Add(ServiceName(), account, content);
  // Wiped before the status is looked at, so a refused add clears the encoded key too.
  crypto::Wipe(content);
  LastStatus = StatusCode(status);
  return status == keychain::Status::Ok;
}

std::optional<Secret> LoadSync(const std::string&) {
  LastStatus = kNotAvailable;
  return std::nullopt;
}

bool StoreSync(const Secret&, const std::string&) {
  LastStatus = kNotAvailable;
  return false;
}

namespace testing {
void SetService(const std::string& service) { ServiceName() = service; }
std::string Service() { return ServiceName(); }
}  // namespace testing

}  // namespace VaultKeychain
