#pragma once
// What the vault module holds for the run, shared by its source files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vault/vault.h"

namespace Vault::detail {

struct State {
  std::vector<Entry> entries;
  Tombstones purged;
  std::optional<Secret> key;  // held exactly while the vault is open
  double unlocked_at = 0;
  // This open period read the backup because the vault file could not be read:
  // its saves leave the backup alone, as it may be the only good copy.
  bool keep_backup = false;
  std::string file_notice;

  // The known-host index: parallel rows.
  std::vector<std::string> known_hosts, known_users;
  std::vector<double> known_stamps;
  bool known_loaded = false;
  std::optional<Secret> index_key;
  bool index_key_failed = false;
};

State& S();

// Files of the data folder.
inline constexpr const char* kVaultFile = "coffre.dorvvault";
inline constexpr const char* kBackupFile = "coffre.precedent";
inline constexpr const char* kNewFile = "coffre.nouveau";
inline constexpr const char* kIndexFile = "coffre.index";
std::filesystem::path DataFile(const std::string& name);

// Empties the entries, wiping their secrets.
void ClearEntries();

}  // namespace Vault::detail
