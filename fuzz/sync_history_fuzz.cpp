// A cloud file and a base file of the history sync from another machine,
// merged with a fixed list of recent visits: every merged key comes from one
// side, newest first, within the bound, and merging the agreed result again
// changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <unordered_set>

#include "sync/cloud_files.h"
#include "sync/hist_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::int64_t cutoff = in.ConsumeIntegralInRange<std::int64_t>(-1000, 1000);
  const std::string cloud_text = in.ConsumeRandomLengthString(1 << 16);
  const bool has_base = in.ConsumeBool();
  const std::string base_text = in.ConsumeRemainingBytesAsString();

  HistSync::Entries recent;
  recent.Add(900, "P", "https://p.test/");
  recent.Add(500, "", "https://q.test/");
  recent.Add(500, "Q again", "HTTPS://Q.TEST/");
  recent.Add(400, "R", "https://r.test/R");
  // A file the check takes (its end line taken off, as the sync does) is written back as one it takes.
  if (HistSync::FileFault(cloud_text).empty() &&
      !HistSync::FileFault(Sync::Sealed(HistSync::FormatText(HistSync::ParseText(Sync::Unsealed(cloud_text), cutoff))))
           .empty())
    std::abort();
  const HistSync::Entries cloud = HistSync::ParseText(Sync::Unsealed(cloud_text), cutoff);
  const HistSync::Entries base = HistSync::ParseText(Sync::Unsealed(base_text), cutoff);
  const HistSync::Entries merged = HistSync::Merge(recent, cloud, has_base ? &base : nullptr);

  if (merged.Size() > HistSync::kMaxEntries) std::abort();
  const auto in_local = HistSync::IndexMap(recent);
  const auto in_cloud = HistSync::IndexMap(cloud);
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < merged.Size(); ++i) {
    const std::string key = HistSync::KeyOf(merged.times[i], merged.urls[i]);
    if (!in_local.count(key) && !in_cloud.count(key)) std::abort();
    if (!seen.insert(key).second) std::abort();
    if (i > 0 && merged.times[i - 1] < merged.times[i]) std::abort();
  }
  if (HistSync::Merge(merged, merged, &merged) != merged) std::abort();
  return 0;
}
