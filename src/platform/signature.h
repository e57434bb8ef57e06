#pragma once
// Checking what a publisher signed: an ECDSA signature over a SHA-256 digest,
// and the SHA-256 digest of a file read in pieces (OpenSSL 3, in process).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::signature {

// Whether signature (DER, the sequence of r and s) was made over data's
// SHA-256 digest by the private half of public_key (a DER SubjectPublicKeyInfo
// of a NIST P-256 point). Any malformed input is simply false.
bool VerifyP256Sha256(std::string_view public_key, std::string_view data, std::string_view signature);

// Lower-case hex SHA-256 of everything readable from fd, from its current
// offset to its end; nullopt on a read error.
std::optional<std::string> Sha256HexOfFd(int fd);

}  // namespace platform::signature
