// The vault file and the known-host index as an unlock and a new run read
// them. The first byte picks what the rest is: the raw vault file, the content
// sealed inside a vault file under the right key (the only way past the tag to
// the content reader), or the rows sealed inside the index.
#include "fuzz_home.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"

namespace {

const std::string kVaultKey(32, 'v');
const std::string kIndexKey(32, 'i');

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  static const bool ready = [] {
    Vault::testing::SetIndexKey(Vault::Secret(kIndexKey));  // the keyring stays out of it
    return true;
  }();
  (void)ready;
  std::string_view bytes = fuzzhome::Bytes(data, size);
  if (bytes.empty()) return 0;
  const int mode = static_cast<unsigned char>(bytes[0]) % 3;
  bytes.remove_prefix(1);
  switch (mode) {
    case 0:
      fuzzhome::WriteDataFile("coffre.dorvvault", bytes);
      Vault::OpenWithKey(Vault::Secret(kVaultKey));
      break;
    case 1:
      fuzzhome::WriteDataFile("coffre.dorvvault",
                              "DORVVAULT1\n" + VaultCrypto::Seal(kVaultKey, bytes) + "\n");
      Vault::OpenWithKey(Vault::Secret(kVaultKey));
      break;
    default:
      fuzzhome::WriteDataFile("coffre.index", "DORVINDEX1\n" + VaultCrypto::Seal(kIndexKey, bytes) + "\n");
      Vault::LoadIndex();
      break;
  }
  Vault::Lock();
  return 0;
}
