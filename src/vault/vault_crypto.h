#pragma once
// The vault's primitives and its sealed envelope: one line of Base64 holding
// a version byte, a fresh vector, the AES-256-CBC ciphertext of a text and an
// HMAC-SHA256 tag over all of it. The vault file and the known-host index keep
// their content in such an envelope, each under a 32-byte key of its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"

namespace VaultCrypto {

using platform::crypto::Secret;

inline constexpr int kSha1 = 0;
inline constexpr int kSha256 = 2;

// count random bytes; nothing when the system generator fails.
std::optional<Secret> RandomBytes(std::size_t count);
// HMAC-SHA1 (algorithm 0, 20 bytes) or HMAC-SHA256 (any other number, 32 bytes).
std::string HMAC(int algorithm, std::string_view key, std::string_view message);
// AES-256-CBC with PKCS#7 padding; nothing when the key is not 32 bytes, the
// vector not 16, or the data does not decrypt. Decrypted bytes are wiped when released.
std::optional<Secret> AES(bool encrypt, std::string_view key, std::string_view vector, std::string_view data);

// The envelope of text under key as one line of Base64; empty on failure.
std::string Seal(std::string_view key, std::string_view text);

// Seal's envelope made from a text handed over piece by piece: the envelope's
// Base64 goes to out as it is made, so that neither the text nor the envelope
// is ever held whole. Once Add, Finish or out has failed, nothing more goes
// out and Finish is false.
class Sealer {
 public:
  using Out = std::function<bool(std::string_view)>;
  Sealer(std::string_view key, Out out);
  ~Sealer();
  Sealer(const Sealer&) = delete;
  Sealer& operator=(const Sealer&) = delete;
  bool Add(std::string_view text);
  // Ends the envelope with its tag.
  bool Finish();

 private:
  bool Emit(std::string_view bytes);  // bytes of the envelope, before Base64
  struct State;
  std::unique_ptr<State> s_;
  Out out_;
  std::string carry_;  // the bytes that do not yet make three for Base64
  bool ok_ = true;
};
// The text inside an envelope, with ok true only when the envelope is whole
// and was sealed under key; on any failure ok is false and the text empty.
// The tag is checked in full, whatever its first bytes, before anything is decrypted.
Secret Unseal(std::string_view key, std::string_view envelope, bool& ok);

}  // namespace VaultCrypto
