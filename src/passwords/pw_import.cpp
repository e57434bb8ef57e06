#include "passwords/pw_import.h"

#include <array>

#include "core/host_key.h"
#include "core/text.h"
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

void WipeList(PwImport::List& list) {
  for (PwImport::Text& text : list) platform::crypto::Wipe(text.data(), text.capacity());
  PwImport::List().swap(list);  // the buffer goes now, wiped by its allocator
}

}  // namespace

PwImport::Text PwImport::Field(const List& cells, std::size_t start, std::size_t count, int column,
                               bool trim) {
  if (column < 0 || static_cast<std::size_t>(column) >= count || start + column >= cells.size()) return {};
  const Text& cell = cells[start + static_cast<std::size_t>(column)];
  const std::string_view view(cell.data(), cell.size());
  const std::string_view kept = trim ? Trimmed(view) : view;
  return Text(kept.data(), kept.size());
}

int PwImport::Parse(std::string_view text) {
  Clear();
  // The separator: whichever of "," and ";" the first line holds more of, "," on a tie.
  std::size_t commas = 0, semicolons = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  const char sep = semicolons > commas ? ';' : ',';

  List cells;
  std::vector<std::size_t> row_ends;
  Text cell;
  bool quoted = false;
  std::size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte order mark
  auto end_cell = [&] {
    cells.push_back(std::move(cell));
    cell = Text();
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == sep) {
      end_cell();
    } else if (c == '\r' || c == '\n') {
      end_cell();
      row_ends.push_back(cells.size());
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cell += c;
    }
  }
  const std::size_t last_end = row_ends.empty() ? 0 : row_ends.back();
  if (!cell.empty() || cells.size() > last_end) {
    end_cell();
    row_ends.push_back(cells.size());
  }

  int result = 0;
  if (row_ends.size() >= 2) {
    std::array<int, kKinds> column;
    column.fill(-1);
    for (std::size_t c = 0; c < row_ends[0]; ++c) {
      const int kind = KindOfHeader(std::string_view(cells[c].data(), cells[c].size()));
      if (kind >= 0 && column[static_cast<std::size_t>(kind)] < 0)
        column[static_cast<std::size_t>(kind)] = static_cast<int>(c);
    }
    if (column[kPassword] >= 0) {
      for (std::size_t row = 1; row < row_ends.size(); ++row) {
        const std::size_t start = row_ends[row - 1];
        const std::size_t count = row_ends[row] - start;
        auto field = [&](Kind kind) { return Field(cells, start, count, column[kind]); };
        // A password is kept as it stands: blanks around it are part of it.
        Text pass = Field(cells, start, count, column[kPassword], false);
        Text user = field(kUser);
        if (Trimmed(std::string_view(pass.data(), pass.size())).empty() && user.empty()) continue;
        Text address = field(kAddress);
        Text title = field(kTitle);
        if (title.empty()) {
          const std::string host = Vault::HostOfURL(std::string_view(address.data(), address.size()));
          title = Text(host.data(), host.size());
        }
        if (title.empty()) title = address;
        if (title.empty()) title = user;
        pTitle.push_back(std::move(title));
        pURL.push_back(std::move(address));
        pUser.push_back(std::move(user));
        pPass.push_back(std::move(pass));
        pNotes.push_back(field(kNotes));
        pOTP.push_back(field(kSecret));
      }
      result = Total();
    }
  }
  platform::crypto::Wipe(cell.data(), cell.capacity());
  WipeList(cells);
  return result;
}

int PwImport::WithOTP() const { return CountFilled(pOTP); }

int PwImport::WithNotes() const { return CountFilled(pNotes); }

std::string PwImport::SiteAt(int i) const {
  if (i < 0 || i >= Total()) return "";
  return Plain(pTitle[static_cast<std::size_t>(i)]);
}

std::vector<long long> PwImport::Apply() const {
  std::array<std::vector<std::string>, 6> plain;
  const List* lists[6] = {&pTitle, &pURL, &pUser, &pPass, &pNotes, &pOTP};
  for (std::size_t k = 0; k < plain.size(); ++k) {
    plain[k].reserve(lists[k]->size());
    for (const Text& text : *lists[k]) plain[k].push_back(Plain(text));
  }
  const std::vector<long long> counts =
      Vault::ImportRecords(plain[0], plain[1], plain[2], plain[3], plain[4], plain[5]);
  // The copies handed to the vault are wiped as they go (short ones live inside the string object).
  for (std::vector<std::string>& list : plain)
    for (std::string& text : list) platform::crypto::Wipe(text);
  return counts;
}

void PwImport::Clear() {
  for (List* list : {&pTitle, &pURL, &pUser, &pPass, &pNotes, &pOTP}) WipeList(*list);
}
