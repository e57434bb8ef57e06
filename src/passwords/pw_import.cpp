#include "passwords/pw_import.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/host_key.h"
#include "core/text.h"
#include "platform/text_case.h"
#include "vault/vault.h"

namespace {

enum Kind { kTitle, kAddress, kUser, kPassword, kNotes, kSecret, kKinds };

// Header names of each kind, lower case, in the order they are tried.
const std::array<std::vector<std::string_view>, kKinds> kHeaderNames = {{
    {"title", "name", "nom", "titre"},
    {"url", "login_uri", "website", "web site", "site", "adresse"},
    {"username", "login_username", "user", "login", "identifiant"},
    {"password", "login_password", "mot de passe"},
    {"notes", "note", "extra"},
    {"otpauth", "otp", "totp", "login_totp"},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view View(const PwImport::Text& text) { return {text.data(), text.size()}; }

int KindOfHeader(std::string_view cell) {
  const std::string name = Text::Lower(Trimmed(cell));
  for (int kind = 0; kind < kKinds; ++kind)
    for (std::string_view candidate : kHeaderNames[static_cast<std::size_t>(kind)])
      if (name == candidate) return kind;
  return -1;
}

std::string Plain(const PwImport::Text& text) { return std::string(text.data(), text.size()); }

int CountFilled(const PwImport::List& list) {
  int n = 0;
  for (const PwImport::Text& text : list)
    if (!text.empty()) ++n;
  return n;
}

void WipeText(PwImport::Text& text) {
  platform::crypto::Wipe(text.data(), text.capacity());
  text.clear();
}

void WipeList(PwImport::List& list) {
  for (PwImport::Text& text : list) platform::crypto::Wipe(text.data(), text.capacity());
  PwImport::List().swap(list);  // the buffer goes now, wiped by its allocator
}

// ---- the file's encoding ----

enum class Encoding { kUtf8, kUtf16LE, kUtf16BE, kWindows1252 };

// Windows-1252 from 0x80 to 0x9F; 0 for the five bytes it leaves without a character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool InWindows1252(unsigned char b) { return b < 0x80 || b > 0x9F || kWindows1252High[b - 0x80] != 0; }

// The length of the well-formed UTF-8 sequence at at (no overlong form, no
// surrogate, nothing past U+10FFFF); 0 when none starts there.
template <class Bytes>
std::size_t SequenceAt(const Bytes& s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  if (b < 0x80) return 1;
  std::size_t len = 0;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) len = 2;
  else if (b == 0xE0) len = 3, low = 0xA0;
  else if (b == 0xED) len = 3, high = 0x9F;
  else if (b >= 0xE1 && b <= 0xEF) len = 3;
  else if (b == 0xF0) len = 4, low = 0x90;
  else if (b == 0xF4) len = 4, high = 0x8F;
  else if (b >= 0xF1 && b <= 0xF3) len = 4;
  else return 0;
  if (at + len > s.size()) return 0;
  const auto second = static_cast<unsigned char>(s[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  return len;
}

struct Reading {
  Encoding encoding = Encoding::kUtf8;
  std::size_t start = 0;                      // past the byte order mark
  std::size_t bad = std::string_view::npos;   // the first byte no encoding reads
  std::size_t line_ends = 0;                  // CR, LF and CR LF, counted for UTF-8 and Windows-1252
};

// The bytes at the start of the file are these.
template <class Bytes>
bool StartsWith(const Bytes& bytes, std::string_view head) {
  if (bytes.size() < head.size()) return false;
  for (std::size_t k = 0; k < head.size(); ++k)
    if (bytes[k] != head[k]) return false;
  return true;
}

// UTF-16 without a byte order mark, told by its first line: the header of a
// CSV export is in ASCII, so each of its units has a zero byte on the same
// side and a non-zero one on the other. kUtf8 when it is not so.
template <class Bytes>
Encoding UnmarkedUtf16(const Bytes& bytes) {
  constexpr std::size_t kUnitsLooked = 256;
  if (bytes.size() < 4) return Encoding::kUtf8;
  const bool little = bytes[0] != 0 && bytes[1] == 0, big = bytes[0] == 0 && bytes[1] != 0;
  if (!little && !big) return Encoding::kUtf8;
  std::size_t units = 0;
  for (std::size_t at = 0; at + 1 < bytes.size() && units < kUnitsLooked; at += 2, ++units) {
    const char low = bytes[little ? at : at + 1], high = bytes[little ? at + 1 : at];
    if (high != 0 || low == 0) return Encoding::kUtf8;
    if (low == '\n' || low == '\r') break;
  }
  if (units < 2) return Encoding::kUtf8;
  return little ? Encoding::kUtf16LE : Encoding::kUtf16BE;
}

// UTF-8 or UTF-16 by their byte order marks; UTF-16 by the zero bytes of its
// first line; else UTF-8 when every sequence is well formed; else
// Windows-1252 when the file holds no UTF-8 sequence beyond ASCII (one would
// make it damaged UTF-8, not Windows-1252) and every byte has a character
// there.
template <class Bytes>
Reading ChooseEncoding(const Bytes& bytes) {
  Reading r;
  if (StartsWith(bytes, "\xFF\xFE")) return {Encoding::kUtf16LE, 2};
  if (StartsWith(bytes, "\xFE\xFF")) return {Encoding::kUtf16BE, 2};
  if (const Encoding unmarked = UnmarkedUtf16(bytes); unmarked != Encoding::kUtf8) return {unmarked, 0};
  const bool marked = StartsWith(bytes, "\xEF\xBB\xBF");
  r.start = marked ? 3 : 0;
  bool beyond_ascii = false;
  for (std::size_t at = r.start; at < bytes.size();) {
    const std::size_t len = SequenceAt(bytes, at);
    if (len == 0) {
      if (r.bad == std::string_view::npos) r.bad = at;
      ++at;
    } else {
      beyond_ascii = beyond_ascii || len > 1;
      if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n')))
        ++r.line_ends;
      at += len;
    }
    if (r.bad != std::string_view::npos && (marked || beyond_ascii)) return r;
  }
  if (r.bad == std::string_view::npos) return r;
  r.encoding = Encoding::kWindows1252;
  r.bad = std::string_view::npos;
  for (std::size_t at = r.start; at < bytes.size(); ++at)
    if (!InWindows1252(static_cast<unsigned char>(bytes[at]))) {
      r.bad = at;
      break;
    }
  return r;
}

// The line (from 1) of byte at, counting CR, LF and CR LF as line ends.
template <class Bytes>
int LineAt(const Bytes& bytes, std::size_t start, std::size_t at) {
  int line = 1;
  for (std::size_t i = start; i < at && i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  return line;
}

// The characters of the file one by one, in its encoding, from past its byte
// order mark. UTF-8 and Windows-1252 were checked whole before; UTF-16 is
// checked as it goes.
template <class Bytes>
class Characters {
 public:
  Characters(const Bytes& bytes, const Reading& r) : bytes_(&bytes), at_(r.start), encoding_(r.encoding) {}

  // The next character; false at the end, or at a unit that UTF-16 does not
  // read (Unreadable() then holds).
  bool Next(char32_t& c) {
    if (at_ >= bytes_->size()) return false;
    switch (encoding_) {
      case Encoding::kUtf8: {
        const auto b = static_cast<unsigned char>((*bytes_)[at_]);
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < len; ++k)
          c = (c << 6) | (static_cast<unsigned char>((*bytes_)[at_ + k]) & 0x3F);
        at_ += len;
        return true;
      }
      case Encoding::kWindows1252: {
        const auto b = static_cast<unsigned char>((*bytes_)[at_++]);
        c = b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : b;
        return true;
      }
      default: {
        char16_t unit = 0;
        if (!Unit(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail();
        if (unit < 0xD800 || unit > 0xDBFF) {
          c = unit;
          return true;
        }
        char16_t low = 0;
        if (!Unit(low)) return Fail();
        if (low < 0xDC00 || low > 0xDFFF) return Fail();
        c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        return true;
      }
    }
  }
  bool Unreadable() const { return unreadable_; }
  std::size_t Position() const { return at_; }

 private:
  bool Unit(char16_t& unit) {
    if (at_ >= bytes_->size()) return false;
    if (at_ + 1 >= bytes_->size()) return Fail();  // half a unit at the end
    const auto first = static_cast<unsigned char>((*bytes_)[at_]),
               second = static_cast<unsigned char>((*bytes_)[at_ + 1]);
    unit = encoding_ == Encoding::kUtf16LE ? char16_t(first | (second << 8)) : char16_t((first << 8) | second);
    at_ += 2;
    return true;
  }
  bool Fail() {
    unreadable_ = true;
    return false;
  }

  const Bytes* bytes_;
  std::size_t at_;
  Encoding encoding_;
  bool unreadable_ = false;
};

void AppendUtf8(PwImport::Text& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsBlankChar(char32_t c) { return c < 0x80 && IsBlank(static_cast<char>(c)); }

// Header cells longer than this name no column: their text is not kept whole.
constexpr std::size_t kLongestHeader = 256;

// A whole file in memory, given back only when the parse is over.
struct WholeBytes {
  std::string_view bytes;
  std::size_t size() const { return bytes.size(); }
  char operator[](std::size_t at) const { return bytes[at]; }
  void ReleaseBefore(std::size_t) {}
};

}  // namespace

void PwImport::Blocks::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (parts_.empty() || parts_.back().size() == kBlockBytes) {
      parts_.emplace_back();
      parts_.back().reserve(kBlockBytes);
    }
    Text& last = parts_.back();
    const std::size_t n = std::min(bytes.size(), kBlockBytes - last.size());
    last.append(bytes.data(), n);
    bytes.remove_prefix(n);
    size_ += n;
  }
}

void PwImport::Blocks::ReleaseBefore(std::size_t at) {
  for (std::size_t k = 0; k < parts_.size() && (k + 1) * kBlockBytes <= at; ++k)
    if (parts_[k].capacity() > 0) Text().swap(parts_[k]);  // its buffer goes now, wiped by its allocator
}

int PwImport::Parse(std::string_view bytes) {
  WholeBytes whole{bytes};
  return ParseFrom(whole);
}

int PwImport::Parse(Blocks& bytes) { return ParseFrom(bytes); }

template <class Bytes>
int PwImport::ParseFrom(Bytes& bytes) {
  Clear();
  refusal_ = Refusal::kNone;
  refused_line_ = 0;
  altered_ = 0;
  const Reading reading = ChooseEncoding(bytes);
  if (reading.bad != std::string_view::npos) {
    refusal_ = Refusal::kUnreadable;
    refused_line_ = LineAt(bytes, reading.start, reading.bad);
    return 0;
  }

  // The separator: whichever of "," and ";" the first line holds more of, "," on a tie.
  std::size_t commas = 0, semicolons = 0;
  {
    Characters<Bytes> first(bytes, reading);
    for (char32_t c = 0; first.Next(c) && c != '\r' && c != '\n';) {
      if (c == ',') ++commas;
      if (c == ';') ++semicolons;
    }
  }
  const char32_t sep = semicolons > commas ? ';' : ',';

  // One walk over the characters. The header row only finds the columns; a
  // data row keeps the cells of those columns and notes what else it holds.
  std::array<int, kKinds> column;
  column.fill(-1);
  std::size_t header_cells = 0;
  std::size_t row = 0, cell = 0;  // the record, and the cell in it
  std::size_t joined = 0;         // characters that joined the current cell
  Text header;                    // the current header cell, up to kLongestHeader bytes
  std::array<Text, kKinds> values;
  Text* into = nullptr;           // the value the current cell fills, if any
  bool row_has_text = false, row_has_extra = false;
  bool too_large = false;  // past a bound: the file is refused
  std::unordered_map<std::string, std::size_t> logins_at;  // site and user name to the first row kept
  int line = 1, row_line = 1;  // the line read, and the line where the row began
  bool quoted = false, after_cr = false;

  auto begin_cell = [&] {
    joined = 0;
    into = nullptr;
    if (row == 0) return;
    for (int kind = 0; kind < kKinds; ++kind)
      if (column[static_cast<std::size_t>(kind)] == static_cast<int>(cell)) into = &values[static_cast<std::size_t>(kind)];
  };
  auto join = [&](char32_t c) {
    ++joined;
    if (row == 0) {
      if (header.size() <= kLongestHeader && !(header.empty() && IsBlankChar(c))) AppendUtf8(header, c);
      return;
    }
    if (!IsBlankChar(c)) {
      row_has_text = true;
      if (cell >= header_cells) row_has_extra = true;
    }
    if (into) {
      AppendUtf8(*into, c);
      too_large = too_large || into->size() > kMaxValueBytes;
    }
  };
  auto end_cell = [&] {
    if (row == 0) {
      const int kind = !header.empty() && header.size() <= kLongestHeader ? KindOfHeader(View(header)) : -1;
      if (kind >= 0 && column[static_cast<std::size_t>(kind)] < 0)
        column[static_cast<std::size_t>(kind)] = static_cast<int>(cell);
      header.clear();
    }
    ++cell;
    begin_cell();
  };
  // Keeps a data row when it has a user name or a password.
  auto keep_row = [&] {
    Text& raw_pass = values[kPassword];
    const std::string_view user = Trimmed(View(values[kUser]));
    bool altered = row_has_extra;
    if (Trimmed(View(raw_pass)).empty() && user.empty()) {
      if (row_has_text) ++altered_;
      return;
    }
    if (pTitle.size() >= kMaxRows) {
      too_large = true;
      return;
    }
    // Each value is a copy of just its size; the cells' buffers serve the next row.
    auto value = [&](Kind kind) {
      const std::string_view raw = View(values[kind]), kept = Trimmed(raw);
      altered = altered || kept.size() != raw.size();
      return Text(kept.data(), kept.size());
    };
    Text pass(raw_pass.data(), raw_pass.size());
    Text address = value(kAddress), title = value(kTitle), user_name = value(kUser), notes = value(kNotes),
         secret = value(kSecret);
    const std::string host = Vault::HostOfURL(View(address));
    // The vault keeps one login per site and user name: of two rows for one
    // with different passwords, the later one replaces the earlier.
    if (!host.empty()) {
      const auto [at, first] = logins_at.try_emplace(
          platform::text::CaseFold(host) + '\n' + platform::text::CaseFold(View(user_name)), pPass.size());
      if (!first && View(pPass[at->second]) != View(pass)) altered = true;
    }
    if (title.empty()) title = Text(host.data(), host.size());
    if (title.empty()) title = address;
    if (title.empty()) title = user_name;
    // A password is kept as it stands: blanks around it are part of it.
    // What a move leaves in a short text's own buffer is wiped.
    auto keep = [](List& list, Text& text) {
      list.push_back(std::move(text));
      WipeText(text);
    };
    keep(pTitle, title);
    keep(pURL, address);
    keep(pUser, user_name);
    keep(pPass, pass);
    keep(pNotes, notes);
    keep(pOTP, secret);
    if (altered) ++altered_;
  };
  // Returns false when the header has no password column: nothing to read further.
  auto end_row = [&] {
    end_cell();
    if (row == 0) {
      header_cells = cell;
      WipeText(header);
      // The lists take their room once: at most a login per line.
      if (column[kPassword] >= 0)
        for (List* list : {&pTitle, &pURL, &pUser, &pPass, &pNotes, &pOTP})
          list->reserve(std::min(reading.line_ends, kMaxRows));
    } else {
      keep_row();
      for (Text& v : values) WipeText(v);
    }
    ++row;
    if (!too_large) row_line = line;
    cell = 0;
    row_has_text = row_has_extra = false;
    begin_cell();
    return row > 1 || column[kPassword] >= 0;
  };

  Characters<Bytes> chars(bytes, reading);
  bool header_usable = true;
  char32_t c = 0;
  std::size_t released = 0;  // the bytes before this were given back
  while (header_usable && !too_large && chars.Next(c)) {
    if (chars.Position() - released >= Blocks::kBlockBytes) {
      released = chars.Position();
      bytes.ReleaseBefore(released);
    }
    const bool cr = c == '\r';
    if (c == '\n' ? !after_cr : cr) ++line;
    after_cr = cr;
    if (quoted) {
      if (c != '"') {
        join(c);
        continue;
      }
      // A doubled quote is one quote of the cell; a single one ends the quoted stretch.
      Characters ahead = chars;
      char32_t next = 0;
      if (ahead.Next(next) && next == '"') {
        join('"');
        chars = ahead;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == sep) {
      end_cell();
    } else if (c == '\r' || c == '\n') {
      header_usable = end_row();
      if (cr) {
        Characters ahead = chars;
        char32_t next = 0;
        if (ahead.Next(next) && next == '\n') chars = ahead, after_cr = false;
      }
    } else {
      join(c);
    }
  }
  if (chars.Unreadable()) {
    Clear();
    for (Text& v : values) WipeText(v);
    WipeText(header);
    refusal_ = Refusal::kUnreadable;
    refused_line_ = line;
    altered_ = 0;
    return 0;
  }
  if (header_usable && !too_large && (joined > 0 || cell > 0)) end_row();
  for (Text& v : values) WipeText(v);
  WipeText(header);
  if (too_large) {
    Clear();
    refusal_ = Refusal::kTooLarge;
    refused_line_ = row_line;
    altered_ = 0;
    return 0;
  }
  if (row < 2 || column[kPassword] < 0) {
    Clear();
    altered_ = 0;
  }
  return Total();
}

void PwImport::TakeFrom(PwImport& other) {
  Clear();
  for (auto list : {&PwImport::pTitle, &PwImport::pURL, &PwImport::pUser, &PwImport::pPass, &PwImport::pNotes,
                    &PwImport::pOTP})
    (this->*list).swap(other.*list);
  refusal_ = other.refusal_;
  refused_line_ = other.refused_line_;
  altered_ = other.altered_;
}

int PwImport::WithOTP() const { return CountFilled(pOTP); }

int PwImport::WithNotes() const { return CountFilled(pNotes); }

std::string PwImport::SiteAt(int i) const {
  if (i < 0 || i >= Total()) return "";
  return Plain(pTitle[static_cast<std::size_t>(i)]);
}

Vault::ImportRows PwImport::Rows() const {
  Vault::ImportRows rows;
  Vault::ImportColumn* columns[6] = {&rows.titles, &rows.urls, &rows.users, &rows.passwords, &rows.notes, &rows.secrets};
  const List* lists[6] = {&pTitle, &pURL, &pUser, &pPass, &pNotes, &pOTP};
  for (std::size_t k = 0; k < 6; ++k) {
    std::size_t bytes = 0;
    for (const Text& text : *lists[k]) bytes += text.size();
    columns[k]->Reserve(lists[k]->size(), bytes);
    for (const Text& text : *lists[k]) columns[k]->Add(text);
  }
  return rows;
}

void PwImport::Clear() {
  for (List* list : {&pTitle, &pURL, &pUser, &pPass, &pNotes, &pOTP}) WipeList(*list);
}
