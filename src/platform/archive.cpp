#include "platform/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/shared_library.h"

namespace platform::archive {

namespace fs = std::filesystem;

namespace {

// libarchive loads only once an update package is unpacked.
struct LibArchive {
  decltype(&archive_entry_filetype) entry_filetype;
  decltype(&archive_entry_hardlink) entry_hardlink;
  decltype(&archive_entry_mode) entry_mode;
  decltype(&archive_entry_pathname) entry_pathname;
  decltype(&archive_entry_perm) entry_perm;
  decltype(&archive_entry_set_gid) entry_set_gid;
  decltype(&archive_entry_set_hardlink) entry_set_hardlink;
  decltype(&archive_entry_set_pathname) entry_set_pathname;
  decltype(&archive_entry_set_perm) entry_set_perm;
  decltype(&archive_entry_set_uid) entry_set_uid;
  decltype(&archive_entry_size) entry_size;
  decltype(&archive_entry_size_is_set) entry_size_is_set;
  decltype(&archive_entry_symlink) entry_symlink;
  decltype(&archive_read_data) read_data;
  decltype(&archive_read_free) read_free;
  decltype(&archive_read_new) read_new;
  decltype(&archive_read_next_header) read_next_header;
  decltype(&archive_read_open_fd) read_open_fd;
  decltype(&archive_read_open_memory) read_open_memory;
  decltype(&archive_read_support_filter_bzip2) read_support_filter_bzip2;
  decltype(&archive_read_support_filter_gzip) read_support_filter_gzip;
  decltype(&archive_read_support_filter_xz) read_support_filter_xz;
  decltype(&archive_read_support_filter_zstd) read_support_filter_zstd;
  decltype(&archive_read_support_format_gnutar) read_support_format_gnutar;
  decltype(&archive_read_support_format_tar) read_support_format_tar;
  decltype(&archive_read_support_format_zip) read_support_format_zip;
  decltype(&archive_write_close) write_close;
  decltype(&archive_write_data) write_data;
  decltype(&archive_write_disk_new) write_disk_new;
  decltype(&archive_write_disk_set_options) write_disk_set_options;
  decltype(&archive_write_finish_entry) write_finish_entry;
  decltype(&archive_write_free) write_free;
  decltype(&archive_write_header) write_header;
};

const LibArchive* ArchiveFunctions() {
  return LoadFunctions<LibArchive>("libarchive.so.13", [](const SharedLibrary& library, LibArchive& f) {
    return library.Find("archive_entry_filetype", f.entry_filetype) &&
           library.Find("archive_entry_hardlink", f.entry_hardlink) &&
           library.Find("archive_entry_mode", f.entry_mode) &&
           library.Find("archive_entry_pathname", f.entry_pathname) &&
           library.Find("archive_entry_perm", f.entry_perm) &&
           library.Find("archive_entry_set_gid", f.entry_set_gid) &&
           library.Find("archive_entry_set_hardlink", f.entry_set_hardlink) &&
           library.Find("archive_entry_set_pathname", f.entry_set_pathname) &&
           library.Find("archive_entry_set_perm", f.entry_set_perm) &&
           library.Find("archive_entry_set_uid", f.entry_set_uid) &&
           library.Find("archive_entry_size", f.entry_size) &&
           library.Find("archive_entry_size_is_set", f.entry_size_is_set) &&
           library.Find("archive_entry_symlink", f.entry_symlink) &&
           library.Find("archive_read_data", f.read_data) &&
           library.Find("archive_read_free", f.read_free) &&
           library.Find("archive_read_new", f.read_new) &&
           library.Find("archive_read_next_header", f.read_next_header) &&
           library.Find("archive_read_open_fd", f.read_open_fd) &&
           library.Find("archive_read_open_memory", f.read_open_memory) &&
           library.Find("archive_read_support_filter_bzip2", f.read_support_filter_bzip2) &&
           library.Find("archive_read_support_filter_gzip", f.read_support_filter_gzip) &&
           library.Find("archive_read_support_filter_xz", f.read_support_filter_xz) &&
           library.Find("archive_read_support_filter_zstd", f.read_support_filter_zstd) &&
           library.Find("archive_read_support_format_gnutar", f.read_support_format_gnutar) &&
           library.Find("archive_read_support_format_tar", f.read_support_format_tar) &&
           library.Find("archive_read_support_format_zip", f.read_support_format_zip) &&
           library.Find("archive_write_close", f.write_close) &&
           library.Find("archive_write_data", f.write_data) &&
           library.Find("archive_write_disk_new", f.write_disk_new) &&
           library.Find("archive_write_disk_set_options", f.write_disk_set_options) &&
           library.Find("archive_write_finish_entry", f.write_finish_entry) &&
           library.Find("archive_write_free", f.write_free) &&
           library.Find("archive_write_header", f.write_header);
  });
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

Reader NewReader(const LibArchive& lib) {
  Reader reader(lib.read_new(), lib.read_free);
  if (!reader) return reader;
  lib.read_support_format_zip(reader.get());
  lib.read_support_format_tar(reader.get());
  lib.read_support_format_gnutar(reader.get());
  lib.read_support_filter_gzip(reader.get());
  lib.read_support_filter_xz(reader.get());
  lib.read_support_filter_zstd(reader.get());
  lib.read_support_filter_bzip2(reader.get());
  return reader;
}

// The parts of a relative name, "." dropped; false for ".." anywhere.
bool Parts(std::string_view name, std::vector<std::string>& parts) {
  parts.clear();
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

class Walk {
 public:
  Walk(const LibArchive& lib, const Limits& limits) : lib_(lib), limits_(limits) {}

  // The rules for one entry's header; the name it stands under in parts.
  Outcome Check(struct archive_entry* entry, std::vector<std::string>& parts) {
    const char* raw = lib_.entry_pathname(entry);
    const std::string name = raw ? raw : "";
    if (++count_ > limits_.max_entries) return {Refusal::TooLarge, name};
    if (name.empty()) return {Refusal::Unreadable, name};
    if (name.front() == '/') return {Refusal::AbsolutePath, name};
    if (!Parts(name, parts)) return {Refusal::ParentStep, name};
    // Nothing is written through a link, nor over one.
    for (std::size_t n = 1; n <= parts.size(); ++n)
      if (links_.contains(Joined({parts.begin(), parts.begin() + static_cast<long>(n)})))
        return {Refusal::LinkOut, name};
    const mode_t mode = lib_.entry_mode(entry);
    if (mode & (S_ISUID | S_ISGID)) return {Refusal::SetId, name};
    if (const char* hard = lib_.entry_hardlink(entry)) {
      std::vector<std::string> target;
      std::string_view text = hard;
      if (!text.empty() && text.front() == '/') return {Refusal::LinkOut, name};
      if (!Parts(text, target) || !files_.contains(Joined(target))) return {Refusal::LinkOut, name};
    } else {
      switch (lib_.entry_filetype(entry)) {
        case AE_IFREG:
          files_.insert(Joined(parts));
          break;
        case AE_IFDIR:
          break;
        case AE_IFLNK: {
          const char* target = lib_.entry_symlink(entry);
          // A link where an earlier link's way passes would change where that one leads.
          if (!target || parts.empty() || walked_.contains(Joined(parts))) return {Refusal::LinkOut, name};
          std::optional<std::vector<std::string>> resolved = Resolve(parts, target);
          if (!resolved) return {Refusal::LinkOut, name};
          links_[Joined(parts)] = std::move(*resolved);
          break;
        }
        default:
          return {Refusal::Special, name};
      }
    }
    if (parts.empty()) return {Refusal::None, name};
    if (lib_.entry_size_is_set(entry)) {
      const la_int64_t size = lib_.entry_size(entry);
      if (size < 0 || static_cast<std::uint64_t>(size) > limits_.max_entry_bytes) return {Refusal::TooLarge, name};
    }
    return {Refusal::None, name};
  }

  // Counts bytes as they come, whatever the header said.
  bool Take(std::uint64_t entry_bytes, std::size_t more) {
    total_ += more;
    return entry_bytes <= limits_.max_entry_bytes && total_ <= limits_.max_total_bytes;
  }

 private:
  // Where a symbolic link at parts pointing to target leads, as the file
  // system will follow it: through the links already unpacked, each step
  // inside the root; none when it leaves the root.
  std::optional<std::vector<std::string>> Resolve(const std::vector<std::string>& parts, std::string_view target) {
    if (target.empty() || target.front() == '/') return std::nullopt;
    std::vector<std::string> at(parts.begin(), parts.end() - 1);  // the folder holding the link
    std::size_t start = 0;
    while (start <= target.size()) {
      std::size_t end = target.find('/', start);
      if (end == std::string_view::npos) end = target.size();
      std::string_view part = target.substr(start, end - start);
      start = end + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (at.empty()) return std::nullopt;
        at.pop_back();
        continue;
      }
      at.emplace_back(part);
      const std::string here = Joined(at);
      walked_.insert(here);
      if (auto link = links_.find(here); link != links_.end()) at = link->second;
    }
    return at;
  }

  const LibArchive& lib_;
  const Limits& limits_;
  std::uint64_t count_ = 0;
  std::uint64_t total_ = 0;
  std::set<std::string> files_;
  std::map<std::string, std::vector<std::string>> links_;  // each link and where it leads
  std::set<std::string> walked_;                            // the names links' ways pass through
};

Outcome Run(const LibArchive& lib, struct archive* reader, const fs::path* folder, const Limits& limits) {
  std::unique_ptr<struct archive, decltype(&archive_write_free)> writer(nullptr, lib.write_free);
  if (folder) {
    writer.reset(lib.write_disk_new());
    if (!writer) return {Refusal::WriteFailed, ""};
    // A second guard behind the checks: no writing through links, no "..".
    lib.write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
  }
  Walk walk(lib, limits);
  std::vector<std::string> parts;
  std::string buffer(1 << 16, '\0');
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int status = lib.read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return {Refusal::Unreadable, ""};
    Outcome outcome = walk.Check(entry, parts);
    if (!outcome.ok()) return outcome;
    if (parts.empty()) continue;  // "./" itself
    const bool regular = lib.entry_filetype(entry) == AE_IFREG && !lib.entry_hardlink(entry);
    if (writer) {
      lib.entry_set_pathname(entry, (*folder / Joined(parts)).c_str());
      if (const char* hard = lib.entry_hardlink(entry)) {
        std::vector<std::string> target;
        Parts(hard, target);
        lib.entry_set_hardlink(entry, (*folder / Joined(target)).c_str());
      }
      lib.entry_set_perm(entry, lib.entry_perm(entry) & 0755);
      lib.entry_set_uid(entry, 0);
      lib.entry_set_gid(entry, 0);
      if (lib.write_header(writer.get(), entry) != ARCHIVE_OK) return {Refusal::WriteFailed, outcome.entry};
    }
    if (regular) {
      std::uint64_t entry_bytes = 0;
      for (;;) {
        const la_ssize_t n = lib.read_data(reader, buffer.data(), buffer.size());
        if (n < 0) return {Refusal::Unreadable, outcome.entry};
        if (n == 0) break;
        entry_bytes += static_cast<std::uint64_t>(n);
        if (!walk.Take(entry_bytes, static_cast<std::size_t>(n))) return {Refusal::TooLarge, outcome.entry};
        if (writer && lib.write_data(writer.get(), buffer.data(), static_cast<std::size_t>(n)) != n)
          return {Refusal::WriteFailed, outcome.entry};
      }
    }
    if (writer && lib.write_finish_entry(writer.get()) != ARCHIVE_OK)
      return {Refusal::WriteFailed, outcome.entry};
  }
  if (writer && lib.write_close(writer.get()) != ARCHIVE_OK) return {Refusal::WriteFailed, ""};
  return {};
}

}  // namespace

Outcome Inspect(std::string_view bytes, const Limits& limits) {
  const LibArchive* lib = ArchiveFunctions();
  if (!lib) return {Refusal::Unreadable, ""};
  Reader reader = NewReader(*lib);
  if (!reader || lib->read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return {Refusal::Unreadable, ""};
  return Run(*lib, reader.get(), nullptr, limits);
}

Outcome UnpackFd(int fd, const fs::path& folder, const Limits& limits) {
  const LibArchive* lib = ArchiveFunctions();
  if (!lib) return {Refusal::Unreadable, ""};
  Reader reader = NewReader(*lib);
  if (!reader || lib->read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) return {Refusal::Unreadable, ""};
  return Run(*lib, reader.get(), &folder, limits);
}

}  // namespace platform::archive
