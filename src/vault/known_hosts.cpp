// The known-host index: which sites have saved logins, and under which user
// names, readable while the vault is locked.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/host_key.h"
#include "core/in_parallel.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/files.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_keychain.h"
#include "vault/vault_state.h"

namespace Vault {
namespace {

using detail::S;
namespace files = platform::files;

constexpr std::string_view kMagic = "DORVINDEX1";
constexpr std::size_t kKeySize = 32;
// An exact host outranks every row of the same site, whatever its stamp.
constexpr double kExactBonus = 1e15;
// How much of the index's text is sealed at a time.
constexpr std::size_t kIndexPiece = 64 * 1024;

void ClearRows() {
  ++S().known_version;
  S().known_hosts.clear();
  S().known_users.clear();
  S().known_stamps.clear();
}

void AddRow(std::string host, std::string user, double stamp) {
  S().known_hosts.push_back(std::move(host));
  S().known_users.push_back(std::move(user));
  S().known_stamps.push_back(stamp);
}

// Whether host may be of the site whose registrable part that is: it ends in
// it after a dot, letter case ignored. A host in other than plain letters is
// left to the full test.
bool MayShareSite(std::string_view host, std::string_view registrable) {
  const auto plain = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (!plain(host) || !plain(registrable)) return true;
  if (host.size() < registrable.size()) return false;
  const std::size_t at = host.size() - registrable.size();
  return (at == 0 || host[at - 1] == '.') && Text::EqualsNoCase(host.substr(at), registrable);
}

// The rows of the host's site, best first, scored once until the rows change:
// the card under a login field asks again at every pass of its poll.
const detail::State::SiteRows& SiteOf(const std::string& host) {
  auto& site = S().known_site;
  if (site && site->version == S().known_version && site->host == host) return *site;
  site.emplace();
  site->host = host;
  site->version = S().known_version;
  struct Match {
    std::size_t row;
    double score;
  };
  std::vector<Match> found;
  // A row of another site cannot end in this one's registrable part: only
  // those that do are asked the public suffix list.
  const std::string registrable = host.empty() ? std::string() : RegistrableOf(host);
  const auto& hosts = S().known_hosts;
  for (std::size_t row = 0; row < hosts.size(); ++row) {
    ++detail::known_rows_scored;
    const std::string& h = hosts[row];
    if (Text::EqualsNoCase(h, host)) {
      found.push_back({row, S().known_stamps[row] + kExactBonus});
      ++site->exact;
      continue;
    }
    if (!registrable.empty() && MayShareSite(h, registrable) && SameSite(h, host))
      found.push_back({row, S().known_stamps[row]});
  }
  // Selection with exchanges: equal scores do not always keep their row order.
  for (std::size_t p = 0; p < found.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < found.size(); ++q)
      if (found[q].score > found[best].score) best = q;
    if (best != p) std::swap(found[p], found[best]);
    site->rows.push_back(found[p].row);
  }
  return *site;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// The mark of the index file holding rows: their digest in the file's form, and the file's size and time.
std::optional<detail::State::IndexMark> IndexMarkOf(const std::vector<std::string>& hosts,
                                                    const std::vector<std::string>& users,
                                                    const std::vector<double>& stamps) {
  std::error_code error;
  const std::filesystem::path path = detail::DataFile(detail::kIndexFile);
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  std::uint64_t h = 1469598103934665603ull;
  const auto add = [&h](std::string_view bytes, bool one_line) {
    for (char c : bytes) {
      if (one_line && (c == '\t' || c == '\n' || c == '\r')) c = ' ';
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    h = (h ^ 0xff) * 1099511628211ull;
  };
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    add(hosts[i], false);
    add(users[i], true);
    add(Numbers::Str(Numbers::WholePart64(stamps[i])), false);
  }
  return detail::State::IndexMark{h, size, time.time_since_epoch().count()};
}

std::string_view TrimView(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A file in the clear is only taken from before the index was ever sealed:
// once an index key exists, such a file was put there by someone else.
bool ClearTextAllowed() {
  if (S().index_key) return false;
  std::optional<Secret> key = VaultKeychain::Load(VaultKeychain::kIndexAccount);
  if (key) {
    S().index_key = std::move(key);
    S().index_key_failed = false;
    return false;
  }
  return VaultKeychain::LastStatus == VaultKeychain::kItemNotFound;
}

}  // namespace

detail::KnownRows detail::KnownRowsOf(const std::vector<Entry>& entries) {
  // A large vault's hosts are worked out on a few threads: every save makes the rows again.
  std::vector<std::string> hosts(entries.size());
  InParallel::ForRanges(entries.size(), 5000, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (entries[i].deleted == 0) hosts[i] = HostOfURL(entries[i].url);
  });
  KnownRows rows;
  rows.hosts.reserve(entries.size());
  rows.users.reserve(entries.size());
  rows.stamps.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (hosts[i].empty()) continue;
    rows.hosts.push_back(std::move(hosts[i]));
    rows.users.push_back(entries[i].user);
    rows.stamps.push_back(entries[i].modified);
  }
  return rows;
}

bool detail::WriteIndexText(const std::vector<std::string>& hosts, const std::vector<std::string>& users,
                            const std::vector<double>& stamps, std::string_view key,
                            const std::function<bool(std::string_view)>& out) {
  if (!out(std::string(kMagic) + "\n")) return false;
  VaultCrypto::Sealer sealer(key, out);
  std::string piece;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    piece += hosts[i];
    piece += '\t';
    piece += OneLine(users[i]);
    piece += '\t';
    piece += Numbers::Str(Numbers::WholePart64(stamps[i]));
    piece += '\n';
    if (piece.size() >= kIndexPiece) {
      if (!sealer.Add(piece)) return false;
      piece.clear();
    }
  }
  return sealer.Add(piece) && sealer.Finish() && out("\n");
}

void detail::TakeKnownRows(KnownRows& rows) {
  ++S().known_version;
  S().known_hosts.swap(rows.hosts);
  S().known_users.swap(rows.users);
  S().known_stamps.swap(rows.stamps);
  S().known_loaded = true;
}

void RememberHosts() {
  detail::KnownRows rows = detail::KnownRowsOf(S().entries);
  detail::TakeKnownRows(rows);
  WriteIndex();
}

void WriteIndex() {
  // A file this process wrote or read with these very rows, untouched since, is not written again:
  // an unlock reads the rows the last save wrote.
  if (S().index_mark && S().index_mark == IndexMarkOf(S().known_hosts, S().known_users, S().known_stamps)) return;
  std::optional<Secret> key = IndexKey(true);
  if (!key) return;
  std::string text;
  const bool sealed = detail::WriteIndexText(S().known_hosts, S().known_users, S().known_stamps, key->view(),
                                             [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  S().index_mark.reset();
  if (sealed && files::WriteFileAtomic(detail::DataFile(detail::kIndexFile), text, {.private_mode = true}))
    S().index_mark = IndexMarkOf(S().known_hosts, S().known_users, S().known_stamps);
}

std::optional<Secret> IndexKey(bool create) {
  if (S().index_key) return S().index_key;
  if (S().index_key_failed && !create) return std::nullopt;
  std::optional<Secret> key = VaultKeychain::Load(VaultKeychain::kIndexAccount);
  if (!key && create && VaultKeychain::LastStatus == VaultKeychain::kItemNotFound) {
    key = VaultCrypto::RandomBytes(kKeySize);
    if (key && !VaultKeychain::Store(*key, VaultKeychain::kIndexAccount)) key.reset();
  }
  S().index_key = key;
  S().index_key_failed = !key;
  return key;
}

void LoadIndex() {
  S().known_loaded = false;
  // Its rows are no longer than the vault's entries: what the vault's reader takes holds it.
  files::ReadResult file = files::ReadFile(detail::DataFile(detail::kIndexFile), detail::MaxReadSize());
  if (!file.ok()) return;
  std::string rows;
  bool rewrite = false;
  if (Text::StartsWithNoCase(file.data, kMagic)) {
    const std::string_view all = TrimView(file.data);
    const std::size_t end_of_first = all.find('\n');
    if (end_of_first == std::string_view::npos) return;
    std::optional<Secret> key = IndexKey(false);
    if (!key) return;
    std::string_view envelope = all.substr(end_of_first + 1);
    envelope = envelope.substr(0, envelope.find('\n'));
    bool ok = false;
    Secret opened = VaultCrypto::Unseal(key->view(), envelope, ok);
    if (!ok) return;
    rows = opened.str();
  } else {
    if (!ClearTextAllowed()) return;
    rows = std::move(file.data);
    rewrite = true;
  }
  ClearRows();
  for (const std::string& line : Text::Split(rows, '\n')) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 3) continue;
    AddRow(fields[0], fields[1], Numbers::Val(fields[2]));
  }
  S().known_loaded = true;
  S().index_mark.reset();
  if (rewrite)
    WriteIndex();
  else
    S().index_mark = IndexMarkOf(S().known_hosts, S().known_users, S().known_stamps);
}

bool KnownLoaded() {
  if (!S().known_loaded) LoadIndex();
  return S().known_loaded;
}

void KnownMatches(const std::string& host, std::vector<std::string>& hosts, std::vector<std::string>& users) {
  hosts.clear();
  users.clear();
  for (std::size_t row : SiteOf(host).rows) {
    hosts.push_back(S().known_hosts[row]);
    users.push_back(S().known_users[row]);
  }
}

int KnownExactCount(const std::string& host) { return SiteOf(host).exact; }

int KnownFor(const std::string& host, std::string& user) {
  const detail::State::SiteRows& site = SiteOf(host);
  user = site.rows.empty() ? std::string() : S().known_users[site.rows.front()];
  return static_cast<int>(site.rows.size());
}

std::vector<int> FindForHost(const std::string& host) {
  std::vector<int> exact, site;
  if (host.empty()) return exact;
  for (int i = 0; i < Count(); ++i) {
    if (DeletedAt(i) != 0) continue;
    const std::string h = HostAt(i);
    if (h.empty()) continue;
    if (Text::EqualsNoCase(h, host))
      exact.push_back(i);
    else if (SameSite(h, host))
      site.push_back(i);
  }
  SortByRecent(exact);
  SortByRecent(site);
  exact.insert(exact.end(), site.begin(), site.end());
  return exact;
}

int FindEntry(const std::string& address, const std::string& user) {
  const std::string host = HostOfURL(address);
  if (host.empty()) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (DeletedAt(i) != 0) continue;
    if (Text::EqualsNoCase(UserAt(i), user) && Text::EqualsNoCase(HostAt(i), host)) return i;
  }
  return -1;
}

}  // namespace Vault
