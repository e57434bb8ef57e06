#include "notes/page_notes.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/list_files.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "sync/notes_sync.h"

namespace PageNotes {

namespace {

std::string token;

// An exchange text beyond this is refused whole; a line beyond its bound is skipped.
constexpr std::size_t kMaxExchange = 32u << 20;
constexpr std::size_t kMaxLine = 256u << 10;

// A damaged field gives "": the line is kept all the same. What it held need not be UTF-8.
std::string Unbase64(const std::string& field) {
  return Text::ValidUTF8(platform::crypto::Base64Decode(field).value_or(""));
}

// LF, CR LF and a lone CR each end a line.
std::vector<std::string> LinesOf(std::string_view data) {
  std::string text;
  text.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r') {
      text += data[i];
    } else if (i + 1 >= data.size() || data[i + 1] != '\n') {
      text += '\n';
    }
  }
  return Text::Split(text, '\n');
}

// The tick count (sixtieths of a second) and a number from 0 to 1,000,000.
std::string MakeId() {
  const std::int64_t ticks = platform::MonotonicMicros() * 60 / 1000000;
  return std::to_string(ticks) + std::to_string(platform::crypto::RandomInRange(0, 1000000));
}

struct ExchangeFields {
  std::string id, color, key, text, note;
  std::int64_t stamp = 0;
};

// An item line's sixth field: when it last changed, plain digits; else not known.
std::int64_t StampField(const std::vector<std::string>& f) {
  if (f.size() < 6 || f[5].empty() || f[5].size() > 18 || f[5].find_first_not_of("0123456789") != std::string::npos)
    return 0;
  std::int64_t stamp = 0;
  std::from_chars(f[5].data(), f[5].data() + f[5].size(), stamp);
  return stamp;
}

std::int64_t Now() {
  const double now = platform::WallSeconds();
  return std::isfinite(now) && now > 0 ? static_cast<std::int64_t>(std::floor(now)) : 0;
}

// A line that comes from another machine: an id the page scripts can carry
// as it is, a known colour, a page, and texts that really are Base64.
std::optional<ExchangeFields> ExchangeItem(const std::string& line) {
  if (line.size() > kMaxLine) return std::nullopt;
  const std::vector<std::string> f = Text::Split(line, '\t');
  if (f.size() < 5) return std::nullopt;
  const std::string& id = f[0];
  if (id.empty() || id.size() > 64) return std::nullopt;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return std::nullopt;
  if (f[1] != "y" && f[1] != "g" && f[1] != "p" && f[1] != "b") return std::nullopt;
  // The file keeps text only: an address that is no UTF-8 (or holds a NUL) would read back otherwise.
  if (f[2].empty() || Text::ValidUTF8(f[2]) != f[2]) return std::nullopt;
  const std::optional<std::string> text = platform::crypto::Base64Decode(f[3]);
  const std::optional<std::string> note = platform::crypto::Base64Decode(f[4]);
  if (!text || !note) return std::nullopt;
  return ExchangeFields{id, f[1], f[2], Text::ValidUTF8(*text), Text::ValidUTF8(*note), StampField(f)};
}

}  // namespace

void Store::Append(Item item) {
  ids_.push_back(std::move(item.id));
  colors_.push_back(std::move(item.color));
  keys_.push_back(std::move(item.key));
  texts_.push_back(std::move(item.text));
  notes_.push_back(std::move(item.note));
  stamps_.push_back(item.stamp);
}

void Store::Replace(std::vector<Item> items) {
  ids_.clear();
  colors_.clear();
  keys_.clear();
  texts_.clear();
  notes_.clear();
  stamps_.clear();
  for (Item& item : items) Append(std::move(item));
}

void Store::EraseAt(std::size_t i) {
  ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
  colors_.erase(colors_.begin() + static_cast<std::ptrdiff_t>(i));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
  texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(i));
  notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
  stamps_.erase(stamps_.begin() + static_cast<std::ptrdiff_t>(i));
}

// The browser and its web apps keep their highlights in the one file: each
// applies to the items the file holds now what it added, changed or removed
// since it last read or wrote them, and keeps what the others did meanwhile.
// A file that is gone or cannot be read gets the items in memory.
void Store::Write(bool tell) {
  std::vector<Item> merged;
  const bool written = Settings::MergeDataFile(kFileName, [&](const std::optional<std::string>& now) {
    const std::vector<std::string> here_keys = KeysOf(ids_);
    if (!now) {
      for (std::size_t i = 0; i < ids_.size(); ++i) merged.push_back(ItemAt(i));
    } else {
      std::unordered_map<std::string, std::size_t> here;
      for (std::size_t i = 0; i < here_keys.size(); ++i) here.emplace(here_keys[i], i);
      auto changed_here = [&](const std::string& key, std::size_t i) {
        auto seen = on_disk_.find(key);
        return seen == on_disk_.end() || seen->second != LineOf(i);
      };
      std::vector<Item> there = ItemsOfFile(*now);
      std::vector<std::string> there_ids;
      for (const Item& item : there) there_ids.push_back(item.id);
      const std::vector<std::string> there_keys = KeysOf(there_ids);
      std::unordered_set<std::string> taken(there_keys.begin(), there_keys.end());
      for (std::size_t j = 0; j < there.size(); ++j) {
        auto mine = here.find(there_keys[j]);
        if (mine != here.end() && changed_here(there_keys[j], mine->second))
          merged.push_back(ItemAt(mine->second));
        else if (mine != here.end() || !on_disk_.contains(there_keys[j]))  // as it was here, or another's new one
          merged.push_back(std::move(there[j]));
        // else removed here since
      }
      // New here; one that another process removed meanwhile only when changed here since.
      for (std::size_t i = 0; i < here_keys.size(); ++i)
        if (!taken.contains(here_keys[i]) && changed_here(here_keys[i], i)) merged.push_back(ItemAt(i));
    }
    std::string text;
    for (const Item& item : merged) text += LineOf(item) + '\n';
    return text;
  });
  if (written) {
    Replace(std::move(merged));
    KeepAsOnDisk();
  }
  if (tell) NotesSync::Cycle().Changed();
}

// An item's key for the merge: its id, and which of the items with that id it is (the file may hold an id twice).
std::vector<std::string> Store::KeysOf(const std::vector<std::string>& ids) {
  std::unordered_map<std::string, int> seen;
  std::vector<std::string> keys;
  keys.reserve(ids.size());
  for (const std::string& id : ids) {
    const std::string folded = Text::Lower(id);
    keys.push_back(folded + '\t' + std::to_string(seen[folded]++));
  }
  return keys;
}

void Store::KeepAsOnDisk() {
  on_disk_.clear();
  const std::vector<std::string> keys = KeysOf(ids_);
  for (std::size_t i = 0; i < keys.size(); ++i) on_disk_.emplace(keys[i], LineOf(i));
}

std::string Store::LineOf(const Item& item) {
  std::string line = item.id + '\t' + item.color + '\t' + item.key + '\t' + platform::crypto::Base64Encode(item.text) +
                     '\t' + platform::crypto::Base64Encode(item.note);
  if (item.stamp > 0) line += '\t' + std::to_string(item.stamp);
  return line;
}

std::string Store::LineOf(std::size_t i) const { return LineOf(ItemAt(i)); }

Store::Item Store::ItemAt(std::size_t i) const {
  return {ids_[i], colors_[i], keys_[i], texts_[i], notes_[i], stamps_[i]};
}

std::vector<Store::Item> Store::ItemsOfFile(std::string_view file) {
  std::vector<Item> items;
  for (const std::string& line : LinesOf(file)) {
    std::vector<std::string> f = Text::Split(line, '\t');
    if (f.size() < 5) continue;
    items.push_back({f[0], f[1], f[2], Unbase64(f[3]), Unbase64(f[4]), StampField(f)});
  }
  return items;
}

void Store::Load() {
  if (loaded_) return;
  // A file that is there but cannot be read is put aside by the next write, never written over.
  if (const std::optional<std::string> file = Settings::ReadDataFile(kFileName)) Replace(ItemsOfFile(*file));
  KeepAsOnDisk();
  loaded_ = true;  // only now: no write may stand for the file before all of it is in
}

void Store::Save() { Write(true); }

std::string Store::Add(const std::string& url, const std::string& text, const std::string& color,
                            const std::string& note) {
  Load();
  std::string id = MakeId();
  Append({id, color, KeyOf(url), text, note, Now()});
  Save();
  return id;
}

void Store::SetNote(const std::string& id, const std::string& note, const std::string& color) {
  Load();
  bool changed = false;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (!Text::EqualsNoCase(ids_[i], id)) continue;
    const std::string text = Text::LeftChars(note, 500);
    changed = changed || notes_[i] != text || (!color.empty() && colors_[i] != color);
    if (notes_[i] != text || (!color.empty() && colors_[i] != color)) stamps_[i] = Now();
    notes_[i] = text;
    if (!color.empty()) colors_[i] = color;
  }
  if (changed) Save();
}

void Store::RemoveById(const std::string& id) {
  Load();
  const std::size_t before = ids_.size();
  for (std::size_t i = ids_.size(); i-- > 0;)
    if (Text::EqualsNoCase(ids_[i], id)) EraseAt(i);
  if (ids_.size() != before) Save();
}

void Store::ClearPage(const std::string& url) {
  Load();
  const std::string key = KeyOf(url);
  const std::size_t before = ids_.size();
  for (std::size_t i = keys_.size(); i-- > 0;)
    if (SamePage(keys_[i], key)) EraseAt(i);
  if (ids_.size() != before) Save();
}

void Store::ClearAll() {
  Load();
  if (ids_.empty()) return;
  Replace({});
  Save();
}

int Store::CountFor(const std::string& url) {
  Load();
  const std::string key = KeyOf(url);
  int count = 0;
  for (const std::string& k : keys_)
    if (SamePage(k, key)) ++count;
  return count;
}

std::string Store::PageOf(const std::string& id) {
  Load();
  for (std::size_t i = 0; i < ids_.size(); ++i)
    if (Text::EqualsNoCase(ids_[i], id)) return keys_[i];
  return "";
}

std::string KeyOf(const std::string& url) { return url.substr(0, url.find('#')); }

bool SamePage(std::string_view a, std::string_view b) {
  // The scheme and the host name no letter case; the path and the query every letter.
  auto split = [](std::string_view key) {
    const std::size_t scheme = key.find("://");
    if (scheme == std::string_view::npos) return std::string_view::size_type{0};
    const std::size_t end = key.find_first_of("/?#", scheme + 3);
    return end == std::string_view::npos ? key.size() : end;
  };
  const std::size_t at = split(a);
  return at == split(b) && Text::EqualsNoCase(a.substr(0, at), b.substr(0, at)) &&
         a.substr(at) == b.substr(at);
}

std::string OneItemJSON(const std::string& id, const std::string& text, const std::string& color,
                        const std::string& note) {
  nlohmann::ordered_json item = {{"i", id}, {"t", text}, {"c", color}, {"n", note}};
  return item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Token() {
  if (token.empty()) token = platform::crypto::HexEncode(platform::crypto::RandomBytes(16));
  return token;
}

void Store::RunCommand(const std::string& tab_url, const std::string& command) {
  const std::size_t query = command.find('?');
  if (query == std::string::npos) return;
  std::string tok, act, id, note, color;
  bool has_tok = false, has_act = false, has_id = false;
  for (const std::string& part : Text::Split(std::string_view(command).substr(query + 1), '&')) {
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = part.substr(0, eq);
    std::string value = platform::crypto::UrlDecode(std::string_view(part).substr(eq + 1));
    if (key == "tok") {
      tok = std::move(value), has_tok = true;
    } else if (key == "act") {
      act = std::move(value), has_act = true;
    } else if (key == "id") {
      id = std::move(value), has_id = true;
    } else if (key == "n") {
      note = std::move(value);
    } else if (key == "c") {
      color = std::move(value);
    }
  }
  if (!has_tok || !has_act || !has_id) return;
  if (!Text::EqualsNoCase(tok, Token())) return;
  const std::string page = PageOf(id);
  // An unknown id has no page; no page a tab shows may stand for it.
  if (page.empty() || !SamePage(page, PageKey(tab_url))) return;
  if (Text::EqualsNoCase(act, "save")) {
    if (color != "y" && color != "g" && color != "p" && color != "b") color.clear();
    SetNote(id, note, color);
  } else if (Text::EqualsNoCase(act, "del")) {
    RemoveById(id);
  }
}

std::string Store::DataJS() {
  Load();
  std::string out = "[";
  for (std::size_t i = ids_.size(); i-- > 0;) {
    if (out.size() > 1) out += ',';
    out += "{i:" + Js::BreaksEscapedInPage(ids_[i]) + ",c:" + Js::BreaksEscapedInPage(colors_[i]) +
           ",u:" + Js::BreaksEscapedInPage(keys_[i]) +
           ",t:" + Js::BreaksEscapedInPage(texts_[i]) + ",n:" + Js::BreaksEscapedInPage(notes_[i]) + "}";
  }
  return out + "]";
}

std::vector<std::string> Store::HostURLs() {
  Load();
  std::vector<std::string> keys;
  std::unordered_set<std::string_view> seen;
  seen.reserve(keys_.size());
  for (const std::string& key : keys_)
    if (seen.insert(key).second) keys.push_back(key);
  return keys;
}

void Store::Apply(platform::WebView& web, const std::string& url) {
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return;
  if (CountFor(url) == 0) return;  // a page without highlights gets no script at all
  try {
    web.RunScriptIn(kScriptWorld, Script(url, ""));
  } catch (const std::exception&) {
    // The page stays as it is; its highlights come back at its next load.
  }
}

std::string Store::Export() {
  Load();
  std::string text;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (i > 0) text += '\n';
    text += LineOf(i);
  }
  return text;
}

void Store::Import(const std::string& text) {
  if (text.size() > kMaxExchange) return;
  Load();
  std::vector<Item> items;
  for (const std::string& line : Text::Split(text, '\n')) {
    std::string clean = line;
    std::erase(clean, '\r');
    if (std::optional<ExchangeFields> f = ExchangeItem(clean))
      items.push_back(
          {std::move(f->id), std::move(f->color), std::move(f->key), std::move(f->text), std::move(f->note), f->stamp});
  }
  Replace(std::move(items));
  Write(false);  // the sync brought it: no new run for it
}

namespace testing {
void Reset() {
  Settings::FlushDataFileWrites();
  token.clear();
}
}  // namespace testing

}  // namespace PageNotes
