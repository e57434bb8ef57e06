#include "sync/notes_merge.h"

#include <cctype>
#include <optional>
#include <utility>

#include "core/text.h"
#include "platform/crypto.h"
#include "sync/cloud_files.h"

namespace NotesSync {

bool KeyedLines::Add(std::string line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0) return false;
  std::string key = line.substr(0, tab);
  if (lines.count(key)) return true;
  lines.emplace(key, std::move(line));
  order.push_back(std::move(key));
  return true;
}

KeyedLines ToMap(std::string_view text) {
  KeyedLines map;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (line.find('\r') != std::string::npos) std::erase(line, '\r');
    map.Add(std::move(line));
    start = end + 1;
  }
  return map;
}

std::string ToText(const KeyedLines& map) {
  std::string text;
  for (std::size_t i = 0; i < map.order.size(); ++i) {
    if (i) text += '\n';
    text += map.lines.at(map.order[i]);
  }
  return text;
}

std::string FileText(std::string_view text) {
  std::string file(text);
  if (!file.empty()) file += '\n';
  return file;
}

namespace {

// Strictly the padded standard alphabet, of UTF-8 text.
bool IsBase64Text(std::string_view field) {
  if (field.size() % 4 != 0) return false;
  for (char c : field)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return false;
  const std::optional<std::string> text = platform::crypto::Base64Decode(field);
  return text && Text::ValidUTF8(*text) == *text;
}

}  // namespace

std::string FileFault(std::string_view text) {
  return Sync::FileFault(text, Sync::kMaxRows, [](std::string_view line) -> std::string {
    const std::vector<std::string_view> f = Sync::Fields(line);
    if (f.size() != 5) return "not five fields";
    if (f[0].empty() || f[0].size() > 64) return "not an id";
    for (char c : f[0])
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return "not an id";
    if (f[1] != "y" && f[1] != "g" && f[1] != "p" && f[1] != "b") return "not a colour";
    if (!Sync::IsAddress(f[2])) return "not an address";
    if (!IsBase64Text(f[3]) || !IsBase64Text(f[4])) return "not Base64 text";
    return "";
  });
}

bool SameLines(const KeyedLines& a, const KeyedLines& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (const auto& [key, line] : a.lines) {
    const auto other = b.lines.find(key);
    if (other == b.lines.end() || other->second != line) return false;
  }
  return true;
}

void AddMissingLines(KeyedLines& cloud, const KeyedLines& copy) {
  for (const std::string& key : copy.order)
    if (!cloud.Has(key)) cloud.Add(copy.lines.at(key));
}

KeyedLines Merge(const KeyedLines& local, const KeyedLines& cloud, const KeyedLines* base,
                 Sync::Deletions* deletions) {
  KeyedLines merged;
  Sync::Deletions deleted;
  merged.lines.reserve(local.Size() + cloud.Size());
  merged.order.reserve(local.Size() + cloud.Size());
  auto in_base = [&](const std::string& key) -> const std::string* {
    if (!base) return nullptr;
    const auto found = base->lines.find(key);
    return found == base->lines.end() ? nullptr : &found->second;
  };
  for (const std::string& key : local.order) {
    const std::string& mine = local.lines.at(key);
    const std::string* agreed = in_base(key);
    const auto theirs = cloud.lines.find(key);
    if (theirs == cloud.lines.end()) {
      if (!agreed) merged.Add(mine);  // new here; else deleted elsewhere
      deleted.there += agreed ? 1 : 0;
      continue;
    }
    // Only the other side changed since the last agreement: take its line.
    const bool take_theirs = theirs->second != mine && agreed && *agreed == mine;
    merged.Add(take_theirs ? theirs->second : mine);
  }
  for (const std::string& key : cloud.order) {
    if (local.Has(key)) continue;
    if (in_base(key))
      ++deleted.here;
    else
      merged.Add(cloud.lines.at(key));  // new elsewhere
  }
  if (deletions) *deletions = deleted;
  return merged;
}

}  // namespace NotesSync
