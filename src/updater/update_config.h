#pragma once
// The update feed: the manifest's https address (path "/rezuvid/update.json";
// its signature at the same address followed by ".sig") and the pinned
// public key that signs it, 182 hex digits of a DER SubjectPublicKeyInfo of a
// P-256 point. Build settings, empty in the repository.

namespace Updater {
extern const char* const kUpdateURL;
extern const char* const kUpdateKey;
}  // namespace Updater
