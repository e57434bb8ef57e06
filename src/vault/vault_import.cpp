// Logins read from a file, brought into the open vault in one batch.
#include "vault/vault.h"
#include "vault/vault_state.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/host_key.h"
#include "platform/crypto.h"
#include "platform/off_loop.h"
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

// Brings the rows into entries; the first three counts.
std::vector<long long> MergeRows(std::vector<Entry>& entries, const std::vector<std::string>& titles,
                                 const std::vector<std::string>& urls, const std::vector<std::string>& users,
                                 const std::vector<std::string>& passwords, const std::vector<std::string>& notes,
                                 const std::vector<std::string>& secrets, double now) {
  std::vector<long long> counts(4, 0);
  // The first live entry of each site and user name, found once for the whole
  // batch (as FindEntry finds it) instead of a walk over the vault per row.
  std::unordered_map<std::string, std::size_t> first_at;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].deleted == 0)
      if (std::string key = LoginKey(entries[i].url, entries[i].user); !key.empty())
        first_at.try_emplace(std::move(key), i);
  for (std::size_t row = 0; row < urls.size(); ++row) {
    const std::string& pass = Cell(passwords, row);
    const std::string& secret = Cell(secrets, row);
    const std::string& note = Cell(notes, row);
    const std::string key = LoginKey(urls[row], Cell(users, row));
    const auto found = key.empty() ? first_at.end() : first_at.find(key);
    if (found == first_at.end()) {
      Entry e;
      e.id = NewID();
      e.title = Cell(titles, row);
      e.url = urls[row];
      e.user = Cell(users, row);
      e.pass = Secret(pass);
      e.notes = Secret(note);
      e.otp = Secret(secret);
      e.modified = now;
      entries.push_back(std::move(e));
      if (!key.empty()) first_at.emplace(key, entries.size() - 1);
      ++counts[0];
      continue;
    }
    Entry& e = entries[found->second];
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
    e.modified = now;
    ++counts[1];
  }
  return counts;
}

// A digest of everything a save writes, to tell whether the vault changed
// while a copy of it was worked on elsewhere. It never leaves memory.
class Fingerprint {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) value_ = (value_ ^ c) * 1099511628211ull;
    value_ = (value_ ^ bytes.size()) * 1099511628211ull;
  }
  void Add(double number) { Add(std::string_view(reinterpret_cast<const char*>(&number), sizeof number)); }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t StateFingerprint() {
  Fingerprint f;
  if (S().key) f.Add(S().key->view());
  for (const Entry& e : S().entries) {
    for (std::string_view text : {std::string_view(e.id), std::string_view(e.title), std::string_view(e.url),
                                  std::string_view(e.user), e.pass.view(), e.notes.view(), e.otp.view()})
      f.Add(text);
    f.Add(e.modified);
    f.Add(e.deleted);
    f.Add(static_cast<double>(e.leak));
  }
  for (const auto& [id, stamp] : S().purged) {
    f.Add(id);
    f.Add(stamp);
  }
  for (const std::string& id : S().dropped) f.Add(id);
  f.Add(S().keep_backup ? 1.0 : 0.0);
  return f.value();
}

void WipeColumn(std::vector<std::string>& column) {
  for (std::string& text : column) platform::crypto::Wipe(text);
  column.clear();
  column.shrink_to_fit();
}

// What a try off the loop hands back.
struct Sealed {
  std::vector<Entry> entries;
  std::vector<long long> counts;
  std::string text;
  ~Sealed() {
    for (Entry& e : entries) {
      e.pass.Clear();
      e.notes.Clear();
      e.otp.Clear();
    }
    platform::crypto::Wipe(text);
  }
};

constexpr int kTries = 2;

void TryOffLoop(std::shared_ptr<std::function<ImportRows()>> rows,
                std::shared_ptr<std::function<void(std::vector<long long>)>> done, int tries_left) {
  if (!S().key) {
    (*done)({});
    return;
  }
  if (tries_left == 0) {
    ImportRows now = (*rows)();
    (*done)(ImportRecords(now.titles, now.urls, now.users, now.passwords, now.notes, now.secrets));
    return;
  }
  // Before the copy: what other processes wrote and what the cloud copy
  // changed go into it, as a save would take them.
  const detail::FileMark mark = detail::TakeInFile();
  if (SyncActive()) MergeRemote();
  auto work = std::make_shared<Sealed>();
  work->entries = S().entries;
  auto input = std::make_shared<ImportRows>((*rows)());
  const Tombstones purges = S().purged;
  const Secret key = *S().key;
  const std::uint64_t before = StateFingerprint();
  platform::RunOffLoop(
      [work, input, purges, key, now = Stamp()] {
        work->counts = MergeRows(work->entries, input->titles, input->urls, input->users, input->passwords,
                                 input->notes, input->secrets, now);
        *input = ImportRows();  // the rows are in the entries now
        work->text = detail::SealedText(work->entries, purges, key.view());
      },
      [work, rows, done, before, mark, tries_left] {
        if (!S().key) {
          (*done)({});
          return;
        }
        if (SyncActive()) MergeRemote();
        // The vault changed meanwhile, here or in another process: this copy would lose that change.
        const detail::Written written = work->text.empty()          ? detail::Written::kFailed
                                        : StateFingerprint() != before ? detail::Written::kStale
                                                                       : detail::WriteSealed(work->text, mark, work->entries);
        if (written == detail::Written::kStale) {
          TryOffLoop(rows, done, tries_left - 1);
          return;
        }
        work->counts[3] = written == detail::Written::kDone ? 1 : 0;
        (*done)(work->counts);
      });
}

}  // namespace

ImportRows::~ImportRows() {
  for (auto* column : {&titles, &urls, &users, &passwords, &notes, &secrets}) WipeColumn(*column);
}

void ImportRecordsOffLoop(std::function<ImportRows()> rows, std::function<void(std::vector<long long>)> done) {
  TryOffLoop(std::make_shared<std::function<ImportRows()>>(std::move(rows)),
             std::make_shared<std::function<void(std::vector<long long>)>>(std::move(done)), kTries);
}

std::vector<long long> ImportRecords(const std::vector<std::string>& titles,
                                     const std::vector<std::string>& urls,
                                     const std::vector<std::string>& users,
                                     const std::vector<std::string>& passwords,
                                     const std::vector<std::string>& notes,
                                     const std::vector<std::string>& secrets) {
  if (!S().key) return {};
  std::vector<long long> counts = MergeRows(S().entries, titles, urls, users, passwords, notes, secrets, Stamp());
  counts[3] = Save() ? 1 : 0;
  return counts;
}

}  // namespace Vault
