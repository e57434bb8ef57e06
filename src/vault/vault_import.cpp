// Logins read from a file, brought into the open vault in one batch.
#include "vault/vault.h"
#include "vault/vault_state.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/host_key.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/let_go.h"
#include "platform/off_loop.h"
#include "platform/text_case.h"

namespace Vault {

namespace {

using detail::S;

// What FindEntry compares, as one key: the site's host and the user name,
// letter case ignored; "" when the address has no host.
std::string LoginKey(std::string_view address, std::string_view user) {
  const std::string host = HostOfURL(address);
  if (host.empty()) return "";
  return platform::text::CaseFold(host) + '\n' + platform::text::CaseFold(user);
}

// Brings the rows into entries; the first three counts.
std::vector<long long> MergeRows(std::vector<Entry>& entries, const ImportRows& rows, double now) {
  std::vector<long long> counts(4, 0);
  // Room for every row at once: growing would hold the entries twice.
  entries.reserve(entries.size() + rows.urls.size());
  // The first live entry of each site and user name, found once for the whole
  // batch (as FindEntry finds it) instead of a walk over the vault per row.
  // Kept by a digest of the key, which the entry found is checked against:
  // the keys themselves would hold every host and user name once more.
  std::unordered_multimap<std::size_t, std::size_t> first_at;
  const std::hash<std::string> digest;
  auto find = [&](const std::string& key) -> std::optional<std::size_t> {
    const auto [from, to] = first_at.equal_range(digest(key));
    for (auto it = from; it != to; ++it)
      if (LoginKey(entries[it->second].url, entries[it->second].user) == key) return it->second;
    return std::nullopt;
  };
  first_at.reserve(entries.size() + rows.urls.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].deleted == 0)
      if (const std::string key = LoginKey(entries[i].url, entries[i].user); !key.empty() && !find(key))
        first_at.emplace(digest(key), i);
  for (std::size_t row = 0; row < rows.urls.size(); ++row) {
    const std::string_view pass = rows.passwords[row];
    const std::string_view secret = rows.secrets[row];
    const std::string_view note = rows.notes[row];
    const std::string key = LoginKey(rows.urls[row], rows.users[row]);
    const std::optional<std::size_t> found = key.empty() ? std::nullopt : find(key);
    if (!found) {
      Entry e;
      e.id = NewID();
      e.title = rows.titles[row];
      e.url = rows.urls[row];
      e.user = rows.users[row];
      e.pass = Secret(pass);
      e.notes = Secret(note);
      e.otp = Secret(secret);
      e.modified = now;
      entries.push_back(std::move(e));
      if (!key.empty()) first_at.emplace(digest(key), entries.size() - 1);
      ++counts[0];
      continue;
    }
    Entry& e = entries[*found];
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

// What a try off the loop hands back: the vault it made, and the counts.
struct Work {
  detail::Prepared made;
  std::vector<long long> counts;
  bool too_large = false;  // the vault file could not have held it: nothing was written
};

constexpr int kTries = 2;

// Off the loop: the rows merged into made's entries, then their vault file,
// its cloud copy (when remote is given) and their index written, each
// waiting for its rename. A file that cannot be written is left out; without
// the vault file the try has failed.
void Prepare(Work& work, ImportRows& rows, const Tombstones& purges, const Secret& key, double now,
             const std::filesystem::path& vault, std::uintmax_t old_size,
             const std::optional<std::filesystem::path>& remote, const std::filesystem::path& index,
             const std::optional<Secret>& index_key) {
  namespace files = platform::files;
  detail::Prepared& made = work.made;
  work.counts = MergeRows(made.entries, rows, now);
  rows = ImportRows();  // in the entries now
  const files::WriteOptions secret{.private_mode = true};
  made.file = std::make_unique<files::PendingFile>(vault, secret);
  if (remote) made.remote = std::make_unique<files::PendingFile>(*remote, secret);
  std::uintmax_t written = 0;
  const bool sealed = detail::WriteSealedText(made.entries, purges, key.view(), [&](std::string_view piece) {
    written += piece.size();
    // Stopped as soon as it passes the bound: the largest text ever held is bounded too.
    if (written > detail::MaxReadSize() || (written > detail::max_file_size && written > old_size)) {
      work.too_large = true;
      return false;
    }
    if (made.remote) made.remote->Write(piece);
    return made.file->Write(piece);
  });
  if (sealed && !detail::WithinBound(written, old_size)) work.too_large = true;
  if (!sealed || work.too_large || !made.file->Finish()) {
    made.file.reset();
    return;
  }
  if (made.remote && !made.remote->Finish()) made.remote.reset();
  made.known = detail::KnownRowsOf(made.entries);
  if (!index_key) return;
  made.index = std::make_unique<files::PendingFile>(index, secret);
  const detail::KnownRows& known = made.known;
  if (!detail::WriteIndexText(known.hosts, known.users, known.stamps, index_key->view(),
                              [&made](std::string_view piece) { return made.index->Write(piece); }) ||
      !made.index->Finish())
    made.index.reset();
}

// Entries copied from the vault in one turn of the loop: some milliseconds.
constexpr std::size_t kCopySlice = 2000;

using RowsSource = std::shared_ptr<std::function<ImportRows()>>;
using Done = std::shared_ptr<std::function<void(std::vector<long long>)>>;
using Made = std::shared_ptr<std::function<void(const std::vector<Entry>&)>>;

void TryOffLoop(RowsSource rows, Done done, Made made, int tries_left);

// What a try leaves (the vault's old entries, once its own are in place) goes off the loop.
void LetGo(std::shared_ptr<Work> work) {
  platform::RunOffLoop(
      [work = std::move(work)]() mutable {
        detail::Prepared& made = work->made;
        platform::EmptyInSlices(made.entries);
        platform::EmptyInSlices(made.known.hosts);
        platform::EmptyInSlices(made.known.users);
        work.reset();
      },
      [] {});
}

// Off the loop: the merge, the sealing and the writing, then on it their renames in place.
void PrepareOffLoop(std::shared_ptr<Work> work, RowsSource rows, Done done, Made made, int tries_left,
                    std::uint64_t generation, detail::FileMark mark) {
  // Everything the worker needs of the settings, the keyring and the vault, taken here.
  const std::filesystem::path vault = detail::DataFile(detail::kVaultFile);
  const std::filesystem::path index = detail::DataFile(detail::kIndexFile);
  const std::optional<std::filesystem::path> remote = SyncActive() ? RemoteVault() : std::nullopt;
  const std::optional<Secret> index_key = IndexKey(true);
  const Tombstones purges = S().purged;
  const Secret key = *S().key;
  const std::uintmax_t old_size = mark.exists ? mark.size : 0;
  // The work holds the try only through done, which runs after it: the loop
  // never ends up the last holder of a whole vault's copy.
  platform::RunOffLoop(
      [target = work.get(), rows, made, purges, key, now = Stamp(), vault, old_size, remote, index, index_key] {
        ImportRows input = (*rows)();
        Prepare(*target, input, purges, key, now, vault, old_size, remote, index, index_key);
        if (*made && target->made.file) (*made)(target->made.entries);
      },
      [work, rows, done, made, generation, mark, tries_left]() mutable {
        if (!S().key) {
          LetGo(std::move(work));
          (*done)({});
          return;
        }
        S().too_large = work->too_large;
        if (work->too_large) {
          work->counts[3] = 0;
          const std::vector<long long> counts = work->counts;
          LetGo(std::move(work));
          (*done)(counts);
          return;
        }
        if (SyncActive()) MergeRemote();
        // The vault changed meanwhile, here or in another process: this copy would lose that change.
        const detail::Written written = !work->made.file                   ? detail::Written::kFailed
                                        : S().generation != generation ? detail::Written::kStale
                                                                           : detail::WriteSealed(work->made, mark);
        std::vector<long long> counts = work->counts;
        LetGo(std::move(work));
        if (written == detail::Written::kStale) {
          TryOffLoop(rows, done, made, tries_left - 1);
          return;
        }
        counts[3] = written == detail::Written::kDone ? 1 : 0;
        (*done)(counts);
      });
}

// Copies the vault's entries into work a slice per turn of the loop, then
// prepares; an edit between two slices makes the copy again.
void CopyInSlices(std::shared_ptr<Work> work, RowsSource rows, Done done, Made made, int tries_left,
                  std::uint64_t generation, detail::FileMark mark) {
  if (!S().key) {
    LetGo(std::move(work));
    (*done)({});
    return;
  }
  if (S().generation != generation) {
    LetGo(std::move(work));
    TryOffLoop(rows, done, made, tries_left - 1);
    return;
  }
  std::vector<Entry>& copy = work->made.entries;
  const std::size_t from = copy.size(), to = std::min(S().entries.size(), from + kCopySlice);
  copy.insert(copy.end(), S().entries.begin() + std::ptrdiff_t(from), S().entries.begin() + std::ptrdiff_t(to));
  detail::largest_loop_turn = std::max(detail::largest_loop_turn, to - from);
  if (to < S().entries.size()) {
    platform::OnNextTurn([work, rows, done, made, tries_left, generation, mark] {
      CopyInSlices(work, rows, done, made, tries_left, generation, mark);
    });
    return;
  }
  PrepareOffLoop(std::move(work), rows, done, made, tries_left, generation, mark);
}

void TryOffLoop(RowsSource rows, Done done, Made made, int tries_left) {
  if (!S().key) {
    (*done)({});
    return;
  }
  if (tries_left == 0) {
    std::vector<long long> counts = ImportRecords((*rows)());
    if (*made && counts.size() == 4 && counts[3] == 1) (*made)(S().entries);
    (*done)(std::move(counts));
    return;
  }
  // Before the copy: what other processes wrote and what the cloud copy
  // changed go into it, as a save would take them.
  const detail::FileMark mark = detail::TakeInFile();
  if (SyncActive()) MergeRemote();
  auto work = std::make_shared<Work>();
  work->made.entries.reserve(S().entries.size());
  CopyInSlices(std::move(work), rows, done, made, tries_left, S().generation, mark);
}

}  // namespace

ImportColumn::~ImportColumn() { platform::crypto::Wipe(bytes_); }

// Grown by hand, so that the text left behind is wiped.
void ImportColumn::Grow(std::size_t bytes) {
  if (bytes <= bytes_.capacity()) return;
  std::string bigger;
  bigger.reserve(bytes);
  bigger.append(bytes_);
  platform::crypto::Wipe(bytes_);
  bytes_.swap(bigger);
}

void ImportColumn::Reserve(std::size_t rows, std::size_t bytes) {
  ends_.reserve(rows);
  Grow(bytes);
}

void ImportColumn::Add(std::string_view text) {
  if (bytes_.size() + text.size() > bytes_.capacity())
    Grow(std::max(bytes_.capacity() * 2, bytes_.size() + text.size()));
  bytes_.append(text);
  ends_.push_back(bytes_.size());
}

std::string_view ImportColumn::operator[](std::size_t row) const {
  if (row >= ends_.size()) return {};
  const std::size_t start = row == 0 ? 0 : ends_[row - 1];
  return std::string_view(bytes_).substr(start, ends_[row] - start);
}

void ImportRecordsOffLoop(std::function<ImportRows()> rows, std::function<void(std::vector<long long>)> done,
                          std::function<void(const std::vector<Entry>&)> made) {
  TryOffLoop(std::make_shared<std::function<ImportRows()>>(std::move(rows)),
             std::make_shared<std::function<void(std::vector<long long>)>>(std::move(done)),
             std::make_shared<std::function<void(const std::vector<Entry>&)>>(std::move(made)), kTries);
}

std::vector<long long> ImportRecords(const ImportRows& rows) {
  if (!S().key) return {};
  std::vector<Entry> before = S().entries;
  std::vector<long long> counts = MergeRows(S().entries, rows, Stamp());
  counts[3] = Save() ? 1 : 0;
  // What the vault file could not hold leaves the vault as it was.
  if (counts[3] == 0 && S().too_large) {
    detail::ClearEntries();
    S().entries = std::move(before);
  }
  return counts;
}

std::vector<long long> ImportRecords(const std::vector<std::string>& titles,
                                     const std::vector<std::string>& urls,
                                     const std::vector<std::string>& users,
                                     const std::vector<std::string>& passwords,
                                     const std::vector<std::string>& notes,
                                     const std::vector<std::string>& secrets) {
  ImportRows rows;
  const std::pair<ImportColumn*, const std::vector<std::string>*> columns[] = {
      {&rows.titles, &titles}, {&rows.urls, &urls},   {&rows.users, &users},
      {&rows.passwords, &passwords}, {&rows.notes, &notes}, {&rows.secrets, &secrets}};
  // A missing cell is empty.
  for (const auto& [column, list] : columns)
    for (std::size_t row = 0; row < urls.size(); ++row) column->Add(row < list->size() ? (*list)[row] : "");
  return ImportRecords(rows);
}

}  // namespace Vault
