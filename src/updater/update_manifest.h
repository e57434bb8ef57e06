#pragma once
// The update manifest (a small JSON object announcing the newest version),
// its detached signature, the form of the pinned update key and the version
// order. Pure rules: nothing here touches the network or the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Updater {

// What a manifest announces, each member read as text and trimmed.
struct Manifest {
  std::string version;
  std::string url;
  std::string sha256;  // lower case
  std::string date;
  std::string page;
  std::int64_t size = 0;
  std::vector<std::string> notes;
};

struct ManifestReading {
  bool ok = false;
  std::string error;  // the French failure text when not ok
  Manifest manifest;
};

// Manifests and signatures longer than these are refused unread.
inline constexpr std::size_t kMaxManifestBytes = 256 * 1024;
inline constexpr std::size_t kMaxSignatureBytes = 4 * 1024;

// A key of exactly 182 hex digits once trimmed (91 bytes of DER).
bool KeyOK(std::string_view key);
// Whether dotted version a is newer than b, part by part as numbers.
bool VersionNewer(std::string_view a, std::string_view b);
// A JSON member as text: strings as they are, numbers and Booleans written
// out, anything else (missing, null, objects, arrays) empty.
std::string SV(const nlohmann::json& value);
// Reads a manifest whose signature has verified.
ManifestReading ReadManifest(std::string_view text);
// Whether signature_text (Base64 of a DER ECDSA signature, possibly broken
// into lines) signs manifest's bytes exactly as they came, under key_hex.
bool VerifySignature(std::string_view key_hex, std::string_view manifest, std::string_view signature_text);

}  // namespace Updater
