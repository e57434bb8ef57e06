// The vault's cloud copy merged into an open vault of a few logins: the first
// byte says whether logins may be adopted, the rest is the copy's content
// sealed under the vault key (the only way past the tag to the reader and
// the merge). After the merge every entry has an id, no id is there twice
// (letter case ignored) and no entry outlives a tombstone of its id as new as
// itself.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/text.h"
#include "fuzz_home.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_state.h"

namespace {

const std::string kVaultKey(32, 'v');

Vault::Entry Login(const std::string& id, const std::string& url, const std::string& user, const std::string& pass,
                   double modified, double deleted = 0) {
  Vault::Entry e;
  e.id = id;
  e.title = user;
  e.url = url;
  e.user = user;
  e.pass = Vault::Secret(pass);
  e.modified = modified;
  e.deleted = deleted;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  std::string_view bytes = fuzzhome::Bytes(data, size);
  if (bytes.empty()) return 0;
  const bool adopt = (bytes[0] & 1) != 0;
  bytes.remove_prefix(1);

  if (Vault::OpenWithKey(Vault::Secret(kVaultKey)) != Vault::Opened::kOpen) std::abort();  // no file: an empty vault
  auto& state = Vault::detail::S();
  state.purged.clear();
  state.dropped.clear();
  state.entries.push_back(Login("AA01", "https://banque.example/", "marie", "pw", 1650000000));
  state.entries.push_back(Login("BB02", "https://mail.example/", "paul", "pw2", 1750000000));
  state.entries.push_back(Login("CC03", "https://shop.example/", "paul", "same", 1700000000, 1700000100));
  state.entries.push_back(Login("DD04", "https://shop.example/", "Paul", "same", 1690000000));

  std::vector<Vault::Entry> objects;
  Vault::Tombstones stones;
  const std::string copy = "DORVVAULT1\n" + VaultCrypto::Seal(kVaultKey, bytes) + "\n";
  if (Vault::DecodeContent(copy, kVaultKey, objects, stones, true)) {
    Vault::detail::MergeEntries(objects, stones, adopt);
    std::set<std::string> ids;
    for (const Vault::Entry& e : state.entries) {
      if (e.id.empty() || !ids.insert(Text::Lower(e.id)).second) std::abort();
      const auto stone = Vault::Purges().find(e.id);
      if (stone != Vault::Purges().end() && stone->second >= std::max(e.modified, e.deleted)) std::abort();
    }
  }
  Vault::Lock();
  return 0;
}
