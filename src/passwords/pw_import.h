#pragma once
// Logins read from a CSV export of another password manager or browser: the
// columns found by their header names, the usable rows kept in six parallel
// lists, the counts the import wizard shows, and the hand-over to the vault.
// Each wizard holds a store of its own, so that two wizards never take each
// other's logins. The lists hold plain-text passwords: their memory is wiped
// when they are emptied or the store goes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto.h"

class PwImport {
 public:
  // Text whose every buffer is wiped when it is released.
  using Text = std::basic_string<char, std::char_traits<char>, platform::crypto::WipingAllocator<char>>;
  using List = std::vector<Text, platform::crypto::WipingAllocator<Text>>;

  PwImport() = default;
  ~PwImport() { Clear(); }
  PwImport(const PwImport&) = delete;
  PwImport& operator=(const PwImport&) = delete;

  // Reads the whole text of a file; the number of rows kept, 0 when nothing
  // can be imported. Replaces what the lists held.
  int Parse(std::string_view text);
  // The cell at start + column, trimmed unless trim is false; "" for a column
  // outside 0 .. count - 1.
  static Text Field(const List& cells, std::size_t start, std::size_t count, int column, bool trim = true);

  int Total() const { return static_cast<int>(pTitle.size()); }
  int WithOTP() const;
  int WithNotes() const;
  // The title of kept row i; "" outside the rows.
  std::string SiteAt(int i) const;
  // Hands the rows to the vault (Vault::ImportRecords): added, updated,
  // unchanged, 1 when saved; empty while the vault is locked. The lists stay.
  std::vector<long long> Apply() const;
  // Empties the six lists, wiping their text.
  void Clear();

  // One element per kept row, in file order; always of one length.
  List pTitle, pURL, pUser, pPass, pNotes, pOTP;
};
