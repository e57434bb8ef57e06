#include "sync/fav_merge.h"

#include <unordered_set>
#include <utility>

#include "core/settings.h"
#include "core/text.h"
#include "sync/cloud_files.h"

namespace FavSync {

void Rows::Add(std::string title, std::string url, std::string folder) {
  titles.push_back(std::move(title));
  urls.push_back(std::move(url));
  folders.push_back(std::move(folder));
}

namespace {

const std::string& At(const std::vector<std::string>& list, std::size_t i) {
  static const std::string kNone;
  return i < list.size() ? list[i] : kNone;
}

std::string KeyAt(const Rows& rows, std::size_t i) {
  return KeyOf(At(rows.titles, i), rows.urls[i], At(rows.folders, i));
}

}  // namespace

std::string KeyOf(const std::string& title, const std::string& url, const std::string& folder) {
  if (url.empty()) return "D\t" + Text::Lower(title);
  return "F\t" + Text::Lower(folder) + "\t" + Sync::FoldAddress(url);
}

Rows ParseText(std::string_view text) {
  Rows rows;
  std::string clean(text);
  std::erase(clean, '\r');
  for (const std::string& line : Text::Split(clean, '\n')) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 2 || (fields[0].empty() && fields[1].empty())) continue;
    rows.Add(std::move(fields[0]), std::move(fields[1]), fields.size() > 2 ? std::move(fields[2]) : std::string());
  }
  return rows;
}

std::string FormatText(const Rows& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    text += Settings::Clean(At(rows.titles, i));
    text += '\t';
    text += Settings::Clean(rows.urls[i]);
    text += '\t';
    text += Settings::Clean(At(rows.folders, i));
    text += '\n';
  }
  return text;
}

Rows Cleaned(const Rows& rows) {
  Rows clean;
  for (std::size_t i = 0; i < rows.Size(); ++i)
    clean.Add(Settings::Clean(At(rows.titles, i)), Settings::Clean(rows.urls[i]), Settings::Clean(At(rows.folders, i)));
  return clean;
}

std::unordered_map<std::string, std::size_t> IndexMap(const Rows& rows) {
  std::unordered_map<std::string, std::size_t> map;
  map.reserve(rows.Size());
  for (std::size_t i = 0; i < rows.Size(); ++i) map.emplace(KeyAt(rows, i), i);
  return map;
}

std::string KeyList(const Rows& rows) {
  std::string list;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    if (i > 0) list += '\n';
    list += KeyAt(rows, i);
  }
  return list;
}

void AddMissingRows(Rows& remote, const Rows& copy) {
  std::unordered_map<std::string, std::size_t> have = IndexMap(remote);
  for (std::size_t i = 0; i < copy.Size(); ++i)
    if (have.emplace(KeyAt(copy, i), remote.Size()).second)
      remote.Add(At(copy.titles, i), copy.urls[i], At(copy.folders, i));
}

Rows Merge(const Rows& local, const Rows& remote, const Rows* base) {
  const auto in_local = IndexMap(local);
  const auto in_remote = IndexMap(remote);
  std::unordered_map<std::string, std::size_t> in_base;
  if (base) in_base = IndexMap(*base);

  const bool same_remote_keys = base && KeyList(remote) == KeyList(*base);
  const Rows& first = same_remote_keys ? local : remote;
  const Rows& second = same_remote_keys ? remote : local;

  Rows merged;
  std::unordered_set<std::string> emitted;
  for (const Rows* walked : {&first, &second}) {
    for (std::size_t i = 0; i < walked->Size(); ++i) {
      std::string key = KeyAt(*walked, i);
      if (emitted.count(key)) continue;
      const auto l = in_local.find(key);
      const auto r = in_remote.find(key);
      const auto b = in_base.find(key);
      const bool is_local = l != in_local.end(), is_remote = r != in_remote.end(), is_base = b != in_base.end();
      if (!((is_local && is_remote) || (is_local && !is_base) || (is_remote && !is_base))) continue;
      std::string title = At(walked->titles, i);
      if (is_local && is_remote && is_base) {
        // Titles compare exactly: a change of case alone is a retitle that must travel.
        const std::string& local_title = At(local.titles, l->second);
        title = local_title != At(base->titles, b->second) ? local_title : At(remote.titles, r->second);
      }
      merged.Add(std::move(title), walked->urls[i], At(walked->folders, i));
      emitted.insert(std::move(key));
    }
  }
  return merged;
}

}  // namespace FavSync
