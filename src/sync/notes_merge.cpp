/*
 * Merges notes kept as lines of text, each known by its first field, with an edit stamp held
 * beside the line and not in it. ToMap splits a file's text into lines and stamps, and FileText
 * joins them again. Between the two, Stamped dates this machine's lines against the base, and
 * Merge weighs both sides key by key. Because stamps stay out of the lines, two lines that differ
 * only in their stamp count as the same text.
 */
#include "sync/notes_merge.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "core/text.h"
#include "platform/crypto.h"
#include "platform/text_utf8.h"
#include "sync/cloud_files.h"

namespace NotesSync {

// Zero stands for no stamp, so an undated line loses to a dated one when both sides changed it.
std::int64_t KeyedLines::StampOf(const std::string& key) const {
  const auto found = stamps.find(key);
  return found == stamps.end() ? 0 : found->second;
}

// The key is what comes before the first TAB. False means the line has no key; a repeated key
// returns true, but the first line and its stamp stay.
bool KeyedLines::Add(std::string line, std::int64_t stamp) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0) return false;
  std::string key = line.substr(0, tab);
  if (lines.count(key)) return true;
  lines.emplace(key, std::move(line));
  if (stamp != 0) stamps.emplace(key, stamp);
  order.push_back(std::move(key));
  return true;
}

namespace {

// An item line of a file ends with its stamp: the sixth field, plain digits.
std::int64_t TakeStamp(std::string& line) {
  // Five TABs make six fields. from_chars would take a minus sign, so that is refused by hand; a
  // number too large gives an error and the line stays whole.
  if (std::count(line.begin(), line.end(), '\t') != 5) return 0;
  const std::size_t tab = line.rfind('\t');
  const char* begin = line.data() + tab + 1;
  const char* end = line.data() + line.size();
  std::int64_t stamp = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, stamp);
  if (begin == end || *begin == '-' || ec != std::errc() || ptr != end) return 0;
  line.resize(tab);
  return stamp;
}

}  // namespace

KeyedLines ToMap(std::string_view text) {
  KeyedLines map;
  std::size_t start = 0;
  // The last pass of a text ending with LF sees an empty line, which Add refuses for want of a
  // TAB. An empty text thus gives an empty map.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF line end
    // Text only, with no CR inside (NUL counts as invalid): what the store and the file check take.
    if (line.find('\r') == std::string::npos && platform::text::InvalidUTF8Bytes(line) == 0) {
      // The stamp has to come off first, as this shortens the line that Add then takes over.
      const std::int64_t stamp = TakeStamp(line);
      map.Add(std::move(line), stamp);
    }
    start = end + 1;
  }
  return map;
}

// Stamps are left out and no LF follows the last line, unlike in FileText.
std::string ToText(const KeyedLines& map) {
  std::string text;
  for (std::size_t i = 0; i < map.order.size(); ++i) {
    if (i) text += '\n';
    text += map.lines.at(map.order[i]);
  }
  return text;
}

std::string FileText(const KeyedLines& map) {
  std::string text;
  for (const std::string& key : map.order) {
    const std::string& line = map.lines.at(key);
    text += line;
    // Only an item's five fields take a stamp after them: on any other line a sixth field of digits
    // would read back as part of the line, or a line's own last field as a stamp.
    if (map.StampOf(key) != 0 && std::count(line.begin(), line.end(), '\t') == 4)
      text += '\t' + std::to_string(map.StampOf(key));
    text += '\n';
  }
  return text;
}

// A line's own positive stamp wins. Otherwise a line equal to the base's keeps the base's stamp,
// and a new or changed one takes edited: with a base stamp of 100 and edited at 500, an untouched
// line gets 100, a changed one 500.
KeyedLines Stamped(const KeyedLines& local, const KeyedLines* base, std::int64_t edited) {
  KeyedLines stamped = local;
  stamped.stamps.clear();
  if (!base) {
    for (const auto& [key, stamp] : local.stamps)
      if (stamp > 0) stamped.stamps[key] = stamp;
    return stamped;
  }
  for (const std::string& key : local.order) {
    if (const std::int64_t own = local.StampOf(key); own > 0) {
      stamped.stamps[key] = own;
      continue;
    }
    const auto agreed = base->lines.find(key);
    const bool same = agreed != base->lines.end() && agreed->second == local.lines.at(key);
    const std::int64_t stamp = same ? base->StampOf(key) : edited;
    if (stamp != 0) stamped.stamps[key] = stamp;
  }
  return stamped;
}

void CapStamps(KeyedLines& map, const Sync::StampLimit& limit) {
  for (auto& [key, stamp] : map.stamps) stamp = limit(stamp);
}

namespace {

// Strictly the padded standard alphabet, of UTF-8 text.
bool IsBase64Text(std::string_view field) {
  if (field.size() % 4 != 0) return false;
  // The cast is needed: isalnum is undefined for negative values, which bytes above 127 become
  // where char is signed.
  for (char c : field)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return false;
  const std::optional<std::string> text = platform::crypto::Base64Decode(field);
  return text && Text::ValidUTF8(*text) == *text;
}

}  // namespace

std::string FileFault(std::string_view text) {
  return Sync::FileFault(text, Sync::kMaxRows, [](std::string_view line) -> std::string {
    const std::vector<std::string_view> f = Sync::Fields(line);
    if (f.size() != 5 && f.size() != 6) return "not five fields and a stamp";
    // Eighteen digits always fit a signed 64-bit integer, so TakeStamp can read any stamp accepted
    // here.
    if (f.size() == 6 &&
        (f[5].empty() || f[5].size() > 18 || f[5].find_first_not_of("0123456789") != std::string_view::npos))
      return "not a stamp";
    if (f[0].empty() || f[0].size() > 64) return "not an id";
    for (char c : f[0])
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return "not an id";
    if (f[1] != "y" && f[1] != "g" && f[1] != "p" && f[1] != "b") return "not a colour";
    if (!Sync::IsAddress(f[2])) return "not an address";
    if (!IsBase64Text(f[3]) || !IsBase64Text(f[4])) return "not Base64 text";
    return "";
  });
}

// Order plays no part. With equal sizes, finding each key of a in b proves that b has no others.
bool SameLines(const KeyedLines& a, const KeyedLines& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (const auto& [key, line] : a.lines) {
    const auto other = b.lines.find(key);
    if (other == b.lines.end() || other->second != line || a.StampOf(key) != b.StampOf(key)) return false;
  }
  return true;
}

// With before, cloud takes the local side of Merge, so its line stays when both changed and the
// stamps are equal.
bool AddMissingLines(KeyedLines& cloud, const KeyedLines& copy, const KeyedLines* before) {
  if (before) {
    cloud = Merge(cloud, copy, before);
    return true;
  }
  bool settled = true;
  for (const std::string& key : copy.order) {
    const std::string& line = copy.lines.at(key);
    if (!cloud.Has(key)) {
      cloud.Add(line, copy.StampOf(key));
    } else if (cloud.lines.at(key) != line) {
      if (copy.StampOf(key) > cloud.StampOf(key)) {
        cloud.lines[key] = line;
        cloud.stamps[key] = copy.StampOf(key);
      } else if (copy.StampOf(key) == cloud.StampOf(key)) {
        // Neither line is known to be newer: cloud's stays, and false tells the caller that the
        // copy still holds something cloud lacks. A copy with an older stamp simply loses and
        // counts as settled.
        settled = false;
      }
    }
  }
  return settled;
}

// The result follows local's order, then the keys only cloud has, in cloud's order. A deletion
// wins over an edit: a key of the base that one side lost is dropped even if the other side
// changed its line.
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
      if (!agreed) merged.Add(mine, local.StampOf(key));  // new here; else deleted elsewhere
      deleted.there += agreed ? 1 : 0;
      continue;
    }
    const std::int64_t my_stamp = local.StampOf(key), their_stamp = cloud.StampOf(key);
    if (theirs->second == mine) {
      merged.Add(mine, their_stamp);  // both machines keep the same, the cloud file as it stands
      continue;
    }
    // The side that changed it since the last agreement; when both did, the newer edit.
    const bool mine_changed = !agreed || *agreed != mine, theirs_changed = !agreed || *agreed != theirs->second;
    // The lines differ here, so at least one side changed. With base A, mine A and theirs B, B
    // wins whatever the stamps; with mine B at 100 and theirs C at 200, C wins; equal stamps keep
    // mine.
    const bool take_theirs = mine_changed != theirs_changed ? theirs_changed
                             : my_stamp != their_stamp     ? their_stamp > my_stamp
                                                           : false;
    merged.Add(take_theirs ? theirs->second : mine, take_theirs ? their_stamp : my_stamp);
  }
  // Keys on both sides were settled above; what remains is either deleted here or new there.
  for (const std::string& key : cloud.order) {
    if (local.Has(key)) continue;
    if (in_base(key))
      ++deleted.here;
    else
      merged.Add(cloud.lines.at(key), cloud.StampOf(key));  // new elsewhere
  }
  if (deletions) *deletions = deleted;
  return merged;
}

}  // namespace NotesSync
