// Logins read from a file, brought into the open vault in one batch.
#include "vault/vault.h"
#include "vault/vault_state.h"

#include <unordered_map>

#include "core/host_key.h"
#include "platform/text_case.h"

namespace Vault {

namespace {

using detail::S;

const std::string& Cell(const std::vector<std::string>& column, std::size_t row) {
  static const std::string empty;
  return row < column.size() ? column[row] : empty;
}

// What FindEntry compares, as one key: the site's host and the user name,
// letter case ignored; "" when the address has no host.
std::string LoginKey(const std::string& address, const std::string& user) {
  const std::string host = HostOfURL(address);
  if (host.empty()) return "";
  return platform::text::CaseFold(host) + '\n' + platform::text::CaseFold(user);
}

}  // namespace

std::vector<long long> ImportRecords(const std::vector<std::string>& titles,
                                     const std::vector<std::string>& urls,
                                     const std::vector<std::string>& users,
                                     const std::vector<std::string>& passwords,
                                     const std::vector<std::string>& notes,
                                     const std::vector<std::string>& secrets) {
  if (!S().key) return {};
  std::vector<long long> counts(4, 0);
  // The first live entry of each site and user name, found once for the whole
  // batch (as FindEntry finds it) instead of a walk over the vault per row.
  std::unordered_map<std::string, int> first_at;
  for (int i = 0; i < Count(); ++i)
    if (DeletedAt(i) == 0)
      if (std::string key = LoginKey(URLAt(i), UserAt(i)); !key.empty()) first_at.try_emplace(std::move(key), i);
  for (std::size_t row = 0; row < urls.size(); ++row) {
    const std::string& pass = Cell(passwords, row);
    const std::string& secret = Cell(secrets, row);
    const std::string& note = Cell(notes, row);
    const std::string key = LoginKey(urls[row], Cell(users, row));
    const auto found = key.empty() ? first_at.end() : first_at.find(key);
    const int at = found == first_at.end() ? -1 : found->second;
    if (at < 0) {
      Entry e;
      e.id = NewID();
      e.title = Cell(titles, row);
      e.url = urls[row];
      e.user = Cell(users, row);
      e.pass = Secret(pass);
      e.notes = Secret(note);
      e.otp = Secret(secret);
      e.modified = Stamp();
      S().entries.push_back(std::move(e));
      if (!key.empty()) first_at.emplace(key, static_cast<int>(S().entries.size()) - 1);
      ++counts[0];
      continue;
    }
    Entry& e = S().entries[std::size_t(at)];
    // Passwords and secrets compare exactly: a change of letter case is a new password.
    const bool same_pass = e.pass.view() == pass;
    // Notes are never replaced, and the row's are never lost: when the entry
    // has others, the row's follow them after a blank line.
    const bool new_note = !note.empty() && e.notes.view().find(note) == std::string_view::npos;
    if (same_pass && (secret.empty() || e.otp.view() == secret) && !new_note) {
      ++counts[2];
      continue;
    }
    if (!same_pass) e.leak = -1;
    e.pass = Secret(pass);
    if (!secret.empty()) e.otp = Secret(secret);  // an empty secret never clears one
    if (new_note && e.notes.empty()) e.notes = Secret(note);
    else if (new_note) e.notes.Append("\n\n").Append(note);
    e.modified = Stamp();
    ++counts[1];
  }
  counts[3] = Save() ? 1 : 0;
  return counts;
}

}  // namespace Vault
