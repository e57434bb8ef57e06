#include "updater/update_manifest.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/text.h"
#include "platform/crypto.h"
#include "platform/signature.h"

namespace Updater {

namespace {

std::int64_t PartValue(std::string_view part) {
  // Digits only count from the start; more than 18 of them are held at the largest value read.
  std::int64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    if (value > 99999999999999999) return value;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool KeyOK(std::string_view key) {
  const std::string trimmed = Text::Trim(key);
  if (trimmed.size() != 182) return false;
  for (char c : trimmed)
    if (!IsHexDigit(c)) return false;
  return true;
}

bool VersionNewer(std::string_view a, std::string_view b) {
  const std::vector<std::string> pa = Text::Split(a, '.');
  const std::vector<std::string> pb = Text::Split(b, '.');
  const std::size_t count = std::max(pa.size(), pb.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t x = i < pa.size() ? PartValue(pa[i]) : 0;
    const std::int64_t y = i < pb.size() ? PartValue(pb[i]) : 0;
    if (x > y) return true;
    if (x < y) return false;
  }
  return false;
}

std::string SV(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_float()) return value.dump();
  return "";
}

ManifestReading ReadManifest(std::string_view text) {
  ManifestReading out;
  const std::string unreadable = "L'annonce de mise à jour est illisible.";
  const std::string trimmed = Text::Trim(text);
  if (trimmed.size() > kMaxManifestBytes || trimmed.empty() || trimmed.front() != '{' || trimmed.back() != '}') {
    out.error = unreadable;
    return out;
  }
  nlohmann::json doc = nlohmann::json::parse(trimmed, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.error = unreadable;
    return out;
  }
  auto member = [&](const char* name) -> std::string {
    auto it = doc.find(name);
    return it == doc.end() ? "" : Text::Trim(SV(*it));
  };
  Manifest& m = out.manifest;
  m.version = member("version");
  m.url = member("url");
  if (m.version.empty() || m.url.empty()) {
    out.error = "L'annonce de mise à jour est incomplète.";
    return out;
  }
  if (!Text::StartsWithNoCase(m.url, "https://")) {
    out.error = "Le fichier de mise à jour n'est pas proposé en https:// : il est refusé par sécurité.";
    return out;
  }
  m.sha256 = Text::LowerAscii(member("sha256"));
  m.date = member("date");
  m.page = member("page");
  const std::string size = member("size");
  m.size = std::max<std::int64_t>(0, PartValue(size));
  auto notes = doc.find("notes");
  const nlohmann::json* lines = nullptr;
  if (notes != doc.end()) {
    if (notes->is_array()) {
      lines = &*notes;
    } else if (notes->is_object()) {
      auto fr = notes->find("fr");
      if (fr != notes->end() && fr->is_array()) lines = &*fr;
    }
  }
  if (lines) {
    for (const nlohmann::json& line : *lines) {
      std::string note = Text::Trim(SV(line));
      if (!note.empty()) m.notes.push_back(std::move(note));
    }
  }
  out.ok = true;
  return out;
}

bool VerifySignature(std::string_view key_hex, std::string_view manifest, std::string_view signature_text) {
  if (!KeyOK(key_hex) || signature_text.size() > kMaxSignatureBytes) return false;
  std::optional<std::string> key = platform::crypto::HexDecode(Text::Trim(key_hex));
  std::string cleaned;
  for (char c : signature_text)
    if (c != '\n' && c != '\r') cleaned += c;
  std::optional<std::string> signature = platform::crypto::Base64Decode(Text::Trim(cleaned));
  if (!key || !signature) return false;
  return platform::signature::VerifyP256Sha256(*key, manifest, *signature);
}

}  // namespace Updater
