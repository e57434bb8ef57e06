// Makes a user's large vault for bench/large_profile: logins in the data folder
// of $XDG_DATA_HOME, its keys in the session's keyring, as the program makes them.
//
//   dorv_bench_vault_seed LOGINS [ADDRESS COUNT]
//
// LOGINS logins of many sites (accented titles, user names and paths), then
// COUNT more of ADDRESS (the benchmark's login page). Prints the vault's count.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "vault/vault.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long logins = std::strtol(argv[1], nullptr, 10);
  const std::string own = argc > 2 ? argv[2] : "";
  const long own_count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
  Settings::Load();
  if (Vault::OpenFromKeychain() != Vault::Opened::kOpen) {
    std::fprintf(stderr, "vault seed: no keyring to hold the vault's key\n");
    return 1;
  }
  Vault::ImportRows rows;
  const auto add = [&rows](const std::string& title, const std::string& url, const std::string& user,
                           const std::string& pass) {
    rows.titles.Add(title);
    rows.urls.Add(url);
    rows.users.Add(user);
    rows.passwords.Add(pass);
    rows.notes.Add("");
    rows.secrets.Add("");
  };
  for (long i = 0; i < logins; ++i) {
    const std::string n = std::to_string(i);
    add("Boutique " + n + " — Été", "https://boutique" + std::to_string(i % 20000) + ".example/été/" + n,
        "hélène" + n + "@ex.fr", "Mdp-é-" + n);
  }
  for (long i = 0; i < own_count; ++i)
    add("Page de connexion", own, "chloé" + std::to_string(i) + "@ex.fr", "Pass-" + std::to_string(i));
  const std::vector<long long> counts = Vault::ImportRecords(rows);
  if (counts.size() != 4 || counts[3] != 1) {
    std::fprintf(stderr, "vault seed: the vault could not be written\n");
    return 1;
  }
  std::printf("%d\n", Vault::Count());
  Vault::Lock();
  return 0;
}
