/*
 * Reads and writes favorites as tab-separated text and reconciles two lists of them, with or
 * without a common base. KeyOf decides which rows are the same favorite or folder; a differing
 * title is then a change to settle by base and stamp. Merge first carries folder renames across,
 * then decides each key once. AddMissingRows folds a conflict copy in, and goes through Merge
 * itself when given the rows both writers started from.
 */
#include "sync/fav_merge.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/settings.h"
#include "core/text.h"
#include "sync/cloud_files.h"

namespace FavSync {

void Rows::Add(std::string title, std::string url, std::string folder, std::int64_t stamp) {
  // Pads a list that came without stamps, so that the new stamp lands at its own row: three
  // addresses and no stamps become 0, 0, 0, then the new value at index 3.
  stamps.resize(urls.size());
  titles.push_back(std::move(title));
  urls.push_back(std::move(url));
  folders.push_back(std::move(folder));
  stamps.push_back(stamp);
}

namespace {

const std::string& At(const std::vector<std::string>& list, std::size_t i) {
  static const std::string kNone;
  return i < list.size() ? list[i] : kNone;
}

std::int64_t StampAt(const Rows& rows, std::size_t i) { return i < rows.stamps.size() ? rows.stamps[i] : 0; }

// Plain digits, nothing else.
bool ReadStamp(std::string_view field, std::int64_t& out) {
  // from_chars would accept a minus sign for a signed type, so it is refused here. Overflow comes
  // back in ec, and trailing characters leave ptr short of end.
  if (field.empty() || field.front() == '-') return false;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string KeyAt(const Rows& rows, std::size_t i) {
  return KeyOf(At(rows.titles, i), rows.urls[i], At(rows.folders, i));
}

std::vector<std::string> KeysOf(const Rows& rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.Size());
  for (std::size_t i = 0; i < rows.Size(); ++i) keys.push_back(KeyAt(rows, i));
  return keys;
}


}  // namespace

// The D and F prefixes keep a folder and a favorite from sharing a key. A retitled favorite keeps
// its key, while one moved to another folder gets a new key and reads as a deletion plus an
// addition.
std::string KeyOf(const std::string& title, const std::string& url, const std::string& folder) {
  if (url.empty()) return "D\t" + Text::Lower(title);
  std::string key = "F\t";
  key.reserve(3 + folder.size() + url.size());
  key += folder.empty() ? std::string() : Text::Lower(folder);
  key += '\t';
  key += Sync::FoldAddress(url);
  return key;
}

Rows ParseText(std::string_view text) {
  Rows rows;
  std::string clean(text);
  std::erase(clean, '\r');
  for (const std::string& line : Text::Split(clean, '\n')) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 2 || (fields[0].empty() && fields[1].empty())) continue;
    std::int64_t stamp = 0;
    // For a field such as 12x, from_chars has already stored 12 when the stamp is refused, so it
    // is put back to 0; the row is kept.
    if (fields.size() > 3 && !ReadStamp(fields[3], stamp)) stamp = 0;
    rows.Add(std::move(fields[0]), std::move(fields[1]), fields.size() > 2 ? std::move(fields[2]) : std::string(),
             stamp);
  }
  return rows;
}

// Stricter than ParseText, which takes a line of two fields and reads a bad stamp as 0: here both
// are faults.
std::string FileFault(std::string_view text) {
  return Sync::FileFault(text, Sync::kMaxRows, [](std::string_view line) -> std::string {
    const std::vector<std::string_view> f = Sync::Fields(line);
    std::int64_t stamp = 0;
    if (f.size() != 3 && f.size() != 4) return "not three fields and a stamp";
    if (f.size() == 4 && !ReadStamp(f[3], stamp)) return "not a stamp";
    // A folder row has no address; every address the store keeps has its scheme.
    return f[1].empty() || Sync::IsAddress(f[1]) ? "" : "not an address";
  });
}

std::string FormatText(const Rows& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    text += Settings::Clean(At(rows.titles, i));
    text += '\t';
    text += Settings::Clean(rows.urls[i]);
    text += '\t';
    text += Settings::Clean(At(rows.folders, i));
    // A stamp of 0 is left out, giving a three-field line that ParseText reads back as 0.
    if (StampAt(rows, i) != 0) text += '\t' + std::to_string(StampAt(rows, i));
    text += '\n';
  }
  return text;
}

Rows Cleaned(const Rows& rows) {
  Rows clean;
  for (std::size_t i = 0; i < rows.Size(); ++i)
    clean.Add(Settings::Clean(At(rows.titles, i)), Settings::Clean(rows.urls[i]), Settings::Clean(At(rows.folders, i)),
              StampAt(rows, i));
  return clean;
}

std::unordered_map<std::string, std::size_t> IndexMap(const Rows& rows) {
  std::unordered_map<std::string, std::size_t> map;
  map.reserve(rows.Size());
  for (std::size_t i = 0; i < rows.Size(); ++i) map.emplace(KeyAt(rows, i), i);
  return map;
}

bool SameFileRows(const Rows& a, const Rows& b) {
  if (!(a == b)) return false;
  for (std::size_t i = 0; i < a.Size(); ++i)
    if (StampAt(a, i) != StampAt(b, i)) return false;
  return true;
}

Rows Stamped(const Rows& local, const Rows* base, std::int64_t edited) {
  Rows stamped = local;
  stamped.stamps.resize(local.Size());
  std::unordered_map<std::string, std::size_t> agreed;
  if (base) agreed = IndexMap(*base);
  for (std::size_t i = 0; i < local.Size(); ++i) {
    if (stamped.stamps[i] > 0) continue;
    if (!base) continue;
    const auto found = agreed.find(KeyAt(local, i));
    // With a base title News stamped 100, an unstamped local News takes 100 and a local Daily
    // takes edited. The comparison is exact, so a folder whose name changed only in case keeps its
    // key yet counts as edited.
    const bool same = found != agreed.end() && At(base->titles, found->second) == At(local.titles, i);
    stamped.stamps[i] = same ? StampAt(*base, found->second) : edited;
  }
  return stamped;
}

void CapStamps(Rows& rows, const Sync::StampLimit& limit) {
  for (std::int64_t& stamp : rows.stamps) stamp = limit(stamp);
}

bool AddMissingRows(Rows& remote, const Rows& copy, const Rows* before) {
  // The copy stands as the local side, so where both writers retitled a base row with equal
  // stamps, the copy's title wins. Merge settles every row, hence true.
  if (before) {
    remote = Merge(copy, remote, before);  // the cloud file's order first
    return true;
  }
  std::unordered_map<std::string, std::size_t> have = IndexMap(remote);
  remote.stamps.resize(remote.Size());
  bool settled = true;
  for (std::size_t i = 0; i < copy.Size(); ++i) {
    // The size before the append is the index a new row will get. With five rows in remote, a new
    // key maps to 5, and a later duplicate in the copy is compared with that row.
    const auto [at, added] = have.emplace(KeyAt(copy, i), remote.Size());
    if (added) {
      remote.Add(At(copy.titles, i), copy.urls[i], At(copy.folders, i), StampAt(copy, i));
      continue;
    }
    const std::size_t j = at->second;
    if (At(copy.titles, i) == At(remote.titles, j)) continue;
    // Against a remote stamp of 150, a copy's 200 replaces the title and 100 is ignored; another
    // title at 150 cannot be ordered, so the result is unsettled.
    if (StampAt(copy, i) > StampAt(remote, j)) {
      remote.titles[j] = At(copy.titles, i);
      remote.stamps[j] = StampAt(copy, i);
    } else if (StampAt(copy, i) == StampAt(remote, j)) {
      settled = false;
    }
  }
  return settled;
}

namespace {

// Folded old name to new name of the folders side renamed since base: a
// folder row of the base that side lacks, whose favorites side still holds
// all sit in one folder new to side, and at least one does.
using Renames = std::unordered_map<std::string, std::string>;
// If base has Work with two favorites, and side has no Work but an Office row holding one of them,
// the other being deleted, work maps to Office. A change of case alone is no rename, since names
// are compared folded.
Renames RenamesOf(const Rows& side, const Rows& base) {
  std::unordered_map<std::string, std::string> side_folders;  // folded name -> name
  std::unordered_map<std::string, std::string> folder_of;     // folded address -> folded folder, first row's
  for (std::size_t i = 0; i < side.Size(); ++i) {
    if (side.urls[i].empty())
      side_folders.emplace(Text::Lower(At(side.titles, i)), At(side.titles, i));
    else
      folder_of.emplace(Sync::FoldAddress(side.urls[i]), Text::Lower(At(side.folders, i)));
  }
  std::unordered_map<std::string, std::vector<std::size_t>> base_children;
  std::vector<std::string> base_folders;
  for (std::size_t i = 0; i < base.Size(); ++i) {
    if (base.urls[i].empty())
      base_folders.push_back(Text::Lower(At(base.titles, i)));
    else if (!At(base.folders, i).empty())
      base_children[Text::Lower(At(base.folders, i))].push_back(i);
  }
  const auto in_base = [&](const std::string& folded) {
    return std::find(base_folders.begin(), base_folders.end(), folded) != base_folders.end();
  };
  Renames renames;
  for (const std::string& old_name : base_folders) {
    if (side_folders.contains(old_name)) continue;
    std::string target;
    bool one = true;
    for (const std::size_t child : base_children[old_name]) {
      const auto found = folder_of.find(Sync::FoldAddress(base.urls[child]));
      if (found == folder_of.end()) continue;  // deleted there
      const std::string& now_in = found->second;
      // One favorite now at the top level, in a folder the base already had, or in a second new
      // folder is enough to rule the rename out.
      if (now_in.empty() || in_base(now_in) || (!target.empty() && target != now_in)) {
        one = false;
        break;
      }
      target = now_in;
    }
    // The target needs a folder row of its own on this side, which supplies the name as spelled. A
    // folder with no favorite left has an empty target and gives no rename.
    const auto named = side_folders.find(target);
    if (one && !target.empty() && named != side_folders.end()) renames.emplace(old_name, named->second);
  }
  return renames;
}

void Rename(Rows& rows, const Renames& renames) {
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    // A folder row carries its name in the title, a favorite in its folder field. Both must
    // change, or favorites would name a folder that has no row.
    std::string& name = rows.urls[i].empty() ? rows.titles[i] : rows.folders[i];
    if (name.empty()) continue;
    if (const auto found = renames.find(Text::Lower(name)); found != renames.end()) name = found->second;
  }
}

}  // namespace

Rows Merge(const Rows& given_local, const Rows& given_remote, const Rows* given_base,
           Sync::Deletions* deletions) {
  // A folder renamed on one side is renamed on the other and in the base.
  const Rows* base = given_base;
  Rows renamed_local, renamed_remote, renamed_base;
  bool renamed = false;
  if (base) {
    Renames mine = RenamesOf(given_local, *base), theirs = RenamesOf(given_remote, *base);
    // Renamed on both sides: each keeps its own, as two folders.
    std::erase_if(mine, [&](const auto& rename) { return theirs.erase(rename.first) != 0; });
    if (!mine.empty() || !theirs.empty()) {
      renamed = true;
      renamed_local = given_local;
      renamed_remote = given_remote;
      renamed_base = *base;
      // Each side gets the other's renames and the base gets both, so the keys line up again. With
      // the base left as it was, a favorite deleted on the renaming side would look like an
      // addition on the other and come back. New names are not folders of the base, so its second
      // pass renames nothing twice.
      Rename(renamed_local, theirs);
      Rename(renamed_remote, mine);
      Rename(renamed_base, mine);
      Rename(renamed_base, theirs);
      base = &renamed_base;
    }
  }
  const Rows& local = renamed ? renamed_local : given_local;
  const Rows& remote = renamed ? renamed_remote : given_remote;
  // Each row's key once, and for each key where its first row stands on each side.
  const std::vector<std::string> local_keys = KeysOf(local), remote_keys = KeysOf(remote);
  const std::vector<std::string> base_keys = base ? KeysOf(*base) : std::vector<std::string>();
  auto where = Sync::SidesOf(local_keys, remote_keys, base_keys);

  // Equal key lists mean the remote added, removed and reordered nothing, so an order changed
  // locally can lead. Otherwise, and without a base, the remote leads.
  const bool same_remote_keys = base && remote_keys == base_keys;
  const Rows& first = same_remote_keys ? local : remote;
  const Rows& second = same_remote_keys ? remote : local;
  const std::vector<std::string>& first_keys = same_remote_keys ? local_keys : remote_keys;
  const std::vector<std::string>& second_keys = same_remote_keys ? remote_keys : local_keys;

  Rows merged;
  for (const auto& [walked, keys] : {std::pair{&first, &first_keys}, std::pair{&second, &second_keys}}) {
    for (std::size_t i = 0; i < walked->Size(); ++i) {
      Sync::KeySides& w = where.find((*keys)[i])->second;
      if (w.taken || !w.Kept()) continue;
      std::string title = At(walked->titles, i);
      std::int64_t stamp = StampAt(*walked, i);
      if (w.local != Sync::kAbsent && w.remote != Sync::kAbsent) {
        // Titles compare exactly: a change of case alone is a retitle that must travel.
        const std::string& local_title = At(local.titles, w.local);
        const std::string& remote_title = At(remote.titles, w.remote);
        const std::int64_t local_stamp = StampAt(local, w.local), remote_stamp = StampAt(remote, w.remote);
        bool mine = walked == &local;  // the walked side's, as before stamps
        const std::string* agreed = w.base != Sync::kAbsent ? &At(base->titles, w.base) : nullptr;
        // A key the base lacks counts as changed on both sides, which leaves it to the stamps.
        // With News agreed, News here and Daily there, Daily wins whatever the stamps say.
        const bool here = !agreed || local_title != *agreed, there = !agreed || remote_title != *agreed;
        if (local_title == remote_title) {
          stamp = remote_stamp;  // both machines keep the same, the cloud file as it stands
        } else if (here != there) {
          mine = here;  // only one side changed it since they last agreed
        } else if (local_stamp != remote_stamp) {
          mine = local_stamp > remote_stamp;  // the newer edit
        } else if (agreed) {
          // Both sides retitled with equal stamps. Without an agreed title the walked side stands,
          // and that is the remote: a shared key missing from the base makes the key lists differ,
          // so the remote is walked first.
          mine = true;
        }
        if (local_title != remote_title) {
          title = mine ? local_title : remote_title;
          stamp = mine ? local_stamp : remote_stamp;
        }
      }
      merged.Add(std::move(title), walked->urls[i], At(walked->folders, i), stamp);
      w.taken = true;
    }
  }
  if (deletions) *deletions = Sync::CountDeleted(where);
  return merged;
}

}  // namespace FavSync
