#pragma once
// Which site an address belongs to: the host key that every per-site table
// uses, and the coarser grouping by registrable domain for the vault.

#include <string>
#include <string_view>

namespace Vault {

// Lower case, without scheme ("http" and "https" only), user information,
// path, query, fragment and one leading "www."; ":port" kept unless it is the
// scheme's default. Empty when the address has no host.
std::string HostOfURL(std::string_view address);

// The registrable domain of a host key, with the key's port part; empty for
// an empty host.
std::string RegistrableOf(std::string_view host);

// Two host keys of one site: equal, or of one registrable domain. An empty
// key is no site.
bool SameSite(std::string_view host1, std::string_view host2);

// Makes the table of public suffixes ready; later calls do nothing.
void InitSuffixes();

}  // namespace Vault
