#pragma once
// Logins read from a CSV export of another password manager or browser: the
// file's encoding found, the columns found by their header names, the usable
// rows kept in six parallel lists, the counts the import wizard shows, and the
// hand-over to the vault. Each wizard holds a store of its own, so that two
// wizards never take each other's logins. The lists hold plain-text
// passwords: their memory is wiped when they are emptied or the store goes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto.h"
#include "vault/vault.h"

class PwImport {
 public:
  // Text whose every buffer is wiped when it is released.
  using Text = std::basic_string<char, std::char_traits<char>, platform::crypto::WipingAllocator<char>>;
  using List = std::vector<Text, platform::crypto::WipingAllocator<Text>>;

  // Why a file gave no rows although it may hold some.
  enum class Refusal {
    kNone,
    // A byte that neither UTF-8, UTF-16 nor
    // Windows-1252 reads: guessing would alter a password.
    kUnreadable,
    // More logins, or a longer value, than any export of logins holds.
    kTooLarge,
  };

  // The bounds of a file read: logins kept, and bytes of one value.
  static constexpr std::size_t kMaxRows = 100000;
  static constexpr std::size_t kMaxValueBytes = 64 * 1024;

  // A file's bytes as read, in blocks: the parse gives each block back
  // (wiped) once it has read past it, so that the file and the text kept
  // from it are never both held whole.
  class Blocks {
   public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    void Append(std::string_view bytes);
    std::size_t size() const { return size_; }
    char operator[](std::size_t at) const { return parts_[at / kBlockBytes][at % kBlockBytes]; }
    // Gives back every block that ends at or before at; those bytes are not read again.
    void ReleaseBefore(std::size_t at);

   private:
    std::vector<Text, platform::crypto::WipingAllocator<Text>> parts_;
    std::size_t size_ = 0;
  };

  PwImport() = default;
  ~PwImport() { Clear(); }
  PwImport(const PwImport&) = delete;
  PwImport& operator=(const PwImport&) = delete;

  // Reads the whole file in one walk: UTF-8 with or without a byte order
  // mark, UTF-16 after its byte order mark or, without one, when the first
  // line's every unit has one zero byte on the same side, else Windows-1252
  // when every byte has a character there. Only the cells of the columns found are kept, and
  // within the bounds above. The number of rows kept, 0 when nothing can be
  // imported or the file is refused (Refused() says why). Replaces what the
  // lists held. Touches no state but the store's: it may run off the loop.
  int Parse(std::string_view bytes);
  // The same over a file read in blocks, which it empties as it goes.
  int Parse(Blocks& bytes);
  // Takes the rows, the refusal and the count of altered rows of another
  // store, which is left empty. The text moves without a copy.
  void TakeFrom(PwImport& other);

  int Total() const { return static_cast<int>(pTitle.size()); }
  int WithOTP() const;
  int WithNotes() const;
  // The title of kept row i; "" outside the rows.
  std::string SiteAt(int i) const;
  // Why the last parse kept nothing, and the file's line (from 1) where it stopped.
  Refusal Refused() const { return refusal_; }
  int RefusedLine() const { return refused_line_; }
  // Data rows of the last parse that the lists do not hold exactly as the
  // file writes them: a value that lost blanks around it, cells past the
  // header's last column, a row with text but neither user name nor
  // password, or a later row for the same site and user name with another
  // password. Such a file still holds something the vault will not.
  int Altered() const { return altered_; }
  // A plain copy of the rows for the vault (Vault::ImportRecordsOffLoop),
  // wiped when it goes. The lists stay.
  Vault::ImportRows Rows() const;
  // Empties the six lists, wiping their text.
  void Clear();

  // One element per kept row, in file order; always of one length.
  List pTitle, pURL, pUser, pPass, pNotes, pOTP;

 private:
  template <class Bytes>
  int ParseFrom(Bytes& bytes);

  Refusal refusal_ = Refusal::kNone;
  int refused_line_ = 0;
  int altered_ = 0;
};
