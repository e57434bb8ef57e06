// A cloud file and a base file of the favorites sync from another machine,
// merged with a fixed local list: every merged key comes from one side, no key
// twice, and merging the agreed result again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <unordered_set>

#include "sync/cloud_files.h"
#include "sync/fav_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string cloud_text = in.ConsumeRandomLengthString(1 << 16);
  const bool has_base = in.ConsumeBool();
  const std::string base_text = in.ConsumeRemainingBytesAsString();

  FavSync::Rows local;
  local.Add("Dossier", "", "");
  local.Add("A", "https://a.test/", "");
  local.Add("B", "HTTPS://B.test/Path", "dossier");
  local.Add("A again", "https://A.TEST/", "");
  // A file the check takes reads whole (its end line taken off, as the sync
  // does) and is written back as one it takes.
  if (FavSync::FileFault(cloud_text).empty() &&
      !FavSync::FileFault(Sync::Sealed(FavSync::FormatText(FavSync::ParseText(Sync::Unsealed(cloud_text))))).empty())
    std::abort();
  const FavSync::Rows cloud = FavSync::ParseText(Sync::Unsealed(cloud_text));
  const FavSync::Rows base = FavSync::ParseText(Sync::Unsealed(base_text));
  const FavSync::Rows merged = FavSync::Merge(local, cloud, has_base ? &base : nullptr);

  const auto in_local = FavSync::IndexMap(local);
  const auto in_cloud = FavSync::IndexMap(cloud);
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < merged.Size(); ++i) {
    const std::string key = FavSync::KeyOf(merged.titles[i], merged.urls[i], merged.folders[i]);
    if (!in_local.count(key) && !in_cloud.count(key)) std::abort();
    if (!seen.insert(key).second) std::abort();
  }
  if (FavSync::Merge(merged, merged, &merged) != merged) std::abort();
  return 0;
}
