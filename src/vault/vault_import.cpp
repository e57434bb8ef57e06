// Logins read from a file, brought into the open vault in one batch.
#include "vault/vault.h"
#include "vault/vault_state.h"

namespace Vault {

namespace {

using detail::S;

const std::string& Cell(const std::vector<std::string>& column, std::size_t row) {
  static const std::string empty;
  return row < column.size() ? column[row] : empty;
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
  for (std::size_t row = 0; row < urls.size(); ++row) {
    const std::string& pass = Cell(passwords, row);
    const std::string& secret = Cell(secrets, row);
    const std::string& note = Cell(notes, row);
    const int at = FindEntry(urls[row], Cell(users, row));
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
      ++counts[0];
      continue;
    }
    Entry& e = S().entries[std::size_t(at)];
    // Passwords and secrets compare exactly: a change of letter case is a new password.
    const bool same_pass = e.pass.view() == pass;
    if (same_pass && (secret.empty() || e.otp.view() == secret)) {
      ++counts[2];
      continue;
    }
    if (!same_pass) e.leak = -1;
    e.pass = Secret(pass);
    if (!secret.empty()) e.otp = Secret(secret);                   // an empty secret never clears one
    if (!note.empty() && e.notes.empty()) e.notes = Secret(note);  // notes are never replaced
    e.modified = Stamp();
    ++counts[1];
  }
  counts[3] = Save() ? 1 : 0;
  return counts;
}

}  // namespace Vault
