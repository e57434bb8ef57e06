// A file name in the cloud folder, as the syncs tell the copies a sync tool
// set aside: one taken for a copy of a sync file has that file's stem, then
// no letter or digit, "conflict" somewhere and the same extension, and is not
// the file itself; reading the folder gathers exactly the names so taken.
#include <cstdlib>
#include <filesystem>

#include "core/text.h"
#include "fuzz_home.h"
#include "sync/cloud_files.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"

namespace {

namespace fs = std::filesystem;

bool Nameable(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string candidate(fuzzhome::Bytes(data, size));
  const fs::path folder = fuzzhome::Work() / "cloud";
  const bool on_disk = Nameable(candidate);
  if (on_disk) fuzzhome::WriteFile(folder / candidate, "a\tb\n");
  for (const std::string name :
       {FavSync::kCloudFile, HistSync::kCloudFile, NotesSync::kCloudFile, SetSync::kCloudFile}) {
    const std::string stem = fs::path(name).stem().string(), ext = fs::path(name).extension().string();
    const bool copy = Sync::IsConflictCopy(candidate, name);
    if (copy) {
      if (candidate == name || candidate.rfind(stem, 0) != 0 || candidate.size() < stem.size() + ext.size() + 8 ||
          candidate.compare(candidate.size() - ext.size(), ext.size(), ext) != 0 ||
          Text::FindAsciiNoCase(candidate, "conflict", stem.size()) == std::string::npos)
        std::abort();
      const unsigned char next = static_cast<unsigned char>(candidate[stem.size()]);
      if ((next >= '0' && next <= '9') || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next >= 0x80)
        std::abort();
    }
    if (!on_disk) continue;
    const std::vector<Sync::ConflictCopy> copies =
        Sync::ReadConflictCopies(folder, name, [](std::string_view) { return std::string(); });
    if (copies.size() != (copy ? 1u : 0u) || (copy && copies[0].text != "a\tb\n")) std::abort();
  }
  if (on_disk) fs::remove_all(folder);
  return 0;
}
