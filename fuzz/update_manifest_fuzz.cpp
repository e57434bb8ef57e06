// The update manifest reader and the signature check on outside bytes: the
// first byte picks one of them. A manifest read well holds what it promised.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "core/text.h"
#include "updater/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool signature = in.ConsumeBool();
  if (signature) {
    const std::string key = in.ConsumeRandomLengthString(200);
    const std::string manifest = in.ConsumeRandomLengthString(4096);
    const std::string text = in.ConsumeRemainingBytesAsString();
    Updater::VerifySignature(key, manifest, text);
    return 0;
  }
  const std::string text = in.ConsumeRemainingBytesAsString();
  const Updater::ManifestReading reading = Updater::ReadManifest(text);
  if (reading.ok) {
    const Updater::Manifest& m = reading.manifest;
    if (m.version.empty() || !Text::StartsWithNoCase(m.url, "https://") || m.size < 0) std::abort();
    for (const std::string& note : m.notes)
      if (note.empty()) std::abort();
  } else if (reading.error.empty()) {
    std::abort();
  }
  Updater::VersionNewer(text, "1.0.6");
  return 0;
}
