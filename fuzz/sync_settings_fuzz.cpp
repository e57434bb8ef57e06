// A shared settings record and a base record from another machine: reading
// and writing gives a canonical form that reads back as itself, and a merge
// with fixed local values writes the 21 synced keys only, each stamped.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "core/text.h"
#include "sync/set_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string shared_text = in.ConsumeRandomLengthString(1 << 16);
  const std::int64_t now = in.ConsumeIntegralInRange<std::int64_t>(1, 4000000000);
  const std::string base_text = in.ConsumeRemainingBytesAsString();

  SetSync::FileFault(shared_text);
  const SetSync::Record shared = SetSync::Parse(shared_text);
  const std::string canonical = SetSync::Serialize(shared);
  if (SetSync::Serialize(SetSync::Parse(canonical)) != canonical) std::abort();

  const SetSync::Record base = SetSync::Parse(base_text);
  const SetSync::MergeResult result = SetSync::Merge(
      [](const std::string& key) { return key == "home" ? std::string("https://a.test/\tx\n") : key; },
      [now](const std::string& key) { return key == "zoom" ? now + 1 : key == "home" ? now - 1 : 0; }, base, shared, now);
  if (result.merged.size() != SetSync::Keys().size()) std::abort();
  const std::string text = SetSync::Serialize(result.merged);
  // Every line ended, the last too: what the file check takes as whole.
  if (text.empty() || text.back() != '\n' || !SetSync::FileFault(text).empty()) std::abort();
  const std::vector<std::string> lines = Text::Split(text.substr(0, text.size() - 1), '\n');
  if (lines.size() != SetSync::Keys().size() + 1) std::abort();
  for (const auto& [key, entry] : result.merged)
    if (entry.stamp < 1 && !(shared.count(key) && shared.at(key) == entry)) std::abort();
  if (SetSync::Serialize(SetSync::Parse(text)) != text) std::abort();
  for (const auto& [key, value] : result.received)
    if (!shared.count(key) || shared.at(key).value != value) std::abort();
  return 0;
}
