// The vault's copy in the cloud folder: written after every save, merged into
// the open vault entry by entry.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/settings_sync.h"
#include "core/text.h"
#include "platform/files.h"
#include "sync/cloud_files.h"
#include "vault/vault.h"
#include "vault/vault_state.h"

namespace Vault {
namespace {

using detail::S;
namespace files = platform::files;

constexpr double kTrashLimit = 30 * 86400.0;

double Latest(const Entry& e) { return std::max(e.modified, e.deleted); }

std::string UnreadableCopy() {
  return Loc::T("Le coffre d'iCloud est illisible ou chiffré avec une autre clé.");
}

// Whether the copy at path opens under the vault key.
bool CopyOpens(const std::filesystem::path& path) {
  files::ReadResult file = files::ReadFile(path, detail::MaxReadSize());
  if (!file.ok()) return false;
  std::vector<Entry> entries;
  Tombstones tombstones;
  return DecodeContent(file.data, S().key->view(), entries, tombstones, true);
}

// The entries by host, made when a merge first looks for a login to adopt:
// each of many logins of the copy is matched with the entries of its own
// host, not with the whole vault.
class Adoptions {
 public:
  explicit Adoptions(const std::set<std::string>& copy_ids) : copy_ids_(copy_ids) {}

  // The first live entry, among those whose id the copy does not hold, with
  // the same login as the object: same host, same user name (letter case
  // ignored) and exactly the same password. -1 when none.
  int For(const Entry& object) {
    if (!made_) Make();
    const std::string host = HostOfURL(object.url);
    const auto bucket = by_host_.find(host);
    if (bucket == by_host_.end()) return -1;
    for (const std::size_t i : bucket->second) {
      const Entry& e = S().entries[i];
      ++detail::adoption_looks;
      if (e.deleted != 0 || copy_ids_.count(Text::Lower(e.id))) continue;
      if (!Text::EqualsNoCase(e.user, object.user) || !(e.pass == object.pass)) continue;
      // An entry whose address changed since it was filed under its old host.
      if (HostOfURL(e.url) == host) return int(i);
    }
    return -1;
  }
  // Entry i took another entry's fields: it is filed under its new host too.
  void Changed(std::size_t i) {
    if (!made_) return;
    std::vector<std::size_t>& bucket = by_host_[HostOfURL(S().entries[i].url)];
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), i);
    if (at == bucket.end() || *at != i) bucket.insert(at, i);
  }

 private:
  void Make() {
    made_ = true;
    for (std::size_t i = 0; i < S().entries.size(); ++i) by_host_[HostOfURL(S().entries[i].url)].push_back(i);
  }

  const std::set<std::string>& copy_ids_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_host_;  // each in vault order
  bool made_ = false;
};

}  // namespace

bool detail::MergeEntries(std::vector<Entry>& objects, const Tombstones& stones, bool adopt) {
  bool changed = false;
  Tombstones& local = Purges();
  detail::Positions positions;
  for (const auto& [id, stamp] : stones) {
    if (local.emplace(id, stamp).second) changed = true;
    const int i = positions.Find(id);
    if (i >= 0 && stamp >= Latest(S().entries[std::size_t(i)])) {
      positions.Mark(std::size_t(i));
      changed = true;
    }
  }
  positions.DropMarked();

  const double cutoff = Stamp() - kTrashLimit;
  std::set<std::string> copy_ids;
  for (const Entry& o : objects)
    if (!o.id.empty()) copy_ids.insert(Text::Lower(o.id));
  Adoptions adoptions(copy_ids);

  for (Entry& o : objects) {
    if (o.id.empty() || S().dropped.count(Text::Lower(o.id))) continue;
    const double latest = Latest(o);
    if (o.deleted > 0 && o.deleted < cutoff) continue;
    if (auto stone = local.find(o.id); stone != local.end() && stone->second >= latest) continue;
    int i = positions.Find(o.id);
    if (i < 0 && adopt && o.deleted == 0 && !o.pass.empty()) {
      i = adoptions.For(o);
      if (i >= 0) {
        const std::string old_id = std::exchange(S().entries[std::size_t(i)].id, o.id);
        positions.Renamed(std::size_t(i), old_id);
        changed = true;
      }
    }
    if (i < 0) {
      S().entries.push_back(std::move(o));
      positions.Added(S().entries.size() - 1);
      changed = true;
      continue;
    }
    Entry& e = S().entries[std::size_t(i)];
    if (latest > Latest(e)) {
      o.id = e.id;
      e = std::move(o);
      adoptions.Changed(std::size_t(i));
      changed = true;
    }
  }
  if (changed) Changed();
  return changed;
}

bool SyncActive() { return Settings::SyncChoices().SyncVault && S().key_synced && S().key.has_value(); }

std::optional<std::filesystem::path> RemoteVault() {
  const std::optional<std::filesystem::path> folder = Sync::RemoteFolder();
  if (!folder) return std::nullopt;
  return *folder / detail::kVaultFile;
}

void PushRemote(const std::string& text) {
  // Other machines may read the copy at any moment: it is replaced whole.
  detail::PushRemoteWith([&text](const std::filesystem::path& remote) {
    return files::WriteFileAtomic(remote, text, {.private_mode = true});
  });
}

void detail::PushRemoteWith(const std::function<bool(const std::filesystem::path&)>& replace) {
  const std::optional<std::filesystem::path> remote = RemoteVault();
  if (!remote) {
    S().sync_status = Loc::T("iCloud Drive est introuvable.");
    return;
  }
  // A copy that changed since it was last read here, and that this key
  // cannot open, holds entries of someone else's: it stays as it is.
  if (files::Exists(*remote)) {
    const std::optional<double> seen = files::ModifiedTime(*remote);
    if ((!seen || *seen != S().remote_seen) && !CopyOpens(*remote)) {
      S().sync_status = UnreadableCopy();
      return;
    }
  }
  if (!replace(*remote)) {
    S().sync_status = Loc::T("Écriture impossible dans iCloud Drive.");
    return;
  }
  if (std::optional<double> seen = files::ModifiedTime(*remote)) S().remote_seen = *seen;
}

bool MergeRemote() {
  if (!SyncActive()) return false;
  const std::optional<std::filesystem::path> remote = RemoteVault();
  if (!remote || !files::Exists(*remote)) return false;
  const std::optional<double> seen = files::ModifiedTime(*remote);
  if (!seen || *seen == S().remote_seen) return false;
  files::ReadResult file = files::ReadFile(*remote, detail::MaxReadSize());
  if (!file.ok()) return false;
  std::vector<Entry> objects;
  Tombstones stones;
  if (!DecodeContent(file.data, S().key->view(), objects, stones, true)) {
    S().sync_status = UnreadableCopy();
    return false;
  }
  if (std::optional<double> again = files::ModifiedTime(*remote)) S().remote_seen = *again;

  const bool changed = detail::MergeEntries(objects, stones, true);
  if (changed) RememberHosts();
  return changed;
}

}  // namespace Vault
