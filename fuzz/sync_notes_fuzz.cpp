// A cloud file and a base file of the notes sync from another machine, merged
// with a fixed local store: every merged line comes from one side, no id
// twice, the merged text and file read back as themselves, and merging the
// agreed result again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "sync/cloud_files.h"
#include "sync/notes_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string cloud_text = in.ConsumeRandomLengthString(1 << 16);
  const bool has_base = in.ConsumeBool();
  const std::string base_text = in.ConsumeRemainingBytesAsString();

  const NotesSync::KeyedLines local = NotesSync::ToMap(
      "11\ty\thttps://a.test/\tWA==\t\n12\tg\thttps://a.test/\tWQ==\tbm90ZQ==\n11\tb\tagain\t\t\n13\tp\tx\t\t");
  // A file the check takes (its end line taken off, as the sync does) is written back as one it takes.
  if (NotesSync::FileFault(cloud_text).empty() &&
      !NotesSync::FileFault(Sync::Sealed(NotesSync::FileText(NotesSync::ToMap(Sync::Unsealed(cloud_text))))).empty())
    std::abort();
  const NotesSync::KeyedLines cloud = NotesSync::ToMap(Sync::Unsealed(cloud_text));
  const NotesSync::KeyedLines base = NotesSync::ToMap(Sync::Unsealed(base_text));
  const NotesSync::KeyedLines merged = NotesSync::Merge(local, cloud, has_base ? &base : nullptr);

  if (merged.order.size() != merged.lines.size()) std::abort();
  for (const std::string& key : merged.order) {
    const std::string& line = merged.lines.at(key);
    const bool from_local = local.Has(key) && local.lines.at(key) == line;
    const bool from_cloud = cloud.Has(key) && cloud.lines.at(key) == line;
    if (!from_local && !from_cloud) std::abort();
  }
  // The store's text holds the lines, the file's their stamps too: each reads back as what was written.
  const std::string text = NotesSync::ToText(merged);
  if (!(NotesSync::ToMap(text) == merged)) std::abort();
  const NotesSync::KeyedLines again = NotesSync::ToMap(NotesSync::FileText(merged));
  if (again.order != merged.order || !NotesSync::SameLines(again, merged)) std::abort();
  if (NotesSync::ToText(NotesSync::Merge(merged, merged, &merged)) != text) std::abort();
  return 0;
}
