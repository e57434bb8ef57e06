/*
 * Reads, checks and writes the line-based text files that machines share through a cloud folder,
 * and supplies the parts of a three-way merge over their keys. OpenCloudFile finds the folder,
 * lets ReadCloudFile read and judge the file with its conflict copies, and turns a problem into a
 * stop text. Texts read for a merge pass the caller's fault check with their end line still on,
 * and lose it only afterwards. SidesOf and CountDeleted work out what a merge would delete, and
 * HoldsBack weighs such a count. No state is kept here between calls: it travels in values such as
 * Seal, FileMark and Arrival.
 */
#include "sync/cloud_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

#include "core/error_log.h"
#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/text_utf8.h"

namespace Sync {

namespace files = platform::files;
namespace fs = std::filesystem;

namespace {

// Changes only A to Z in [from, to), so UTF-8 bytes stay intact and the locale plays no part. The
// caller keeps to within the text.
void LowerAsciiRange(std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// The error log names the file a run refused and why.
void LogDamaged(const fs::path& file, const std::string& why) {
  ErrorLog::Append({.type = "damaged cloud file", .message = file.string() + ": " + why, .where = "sync"});
}

constexpr std::string_view kEndTag = "#end\t";

// The whole field must be one number in range: "12" passes, while "", "12x" and an overflowing
// value fail. out may already be written on failure, as with "12x", which is why EndLineAt parses
// into a local Seal.
template <class Number>
bool ReadNumber(std::string_view field, Number& out) {
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, out);
  return !field.empty() && ec == std::errc() && ptr == end;
}

// Counts line ends, not pieces: "a\nb" counts 1.
std::size_t CountLines(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Where text's end line begins, when its last line is one; npos otherwise.
std::size_t EndLineAt(std::string_view text, Seal* seal) {
  if (text.empty() || text.back() != '\n') return std::string_view::npos;
  // Starts before the final LF to find the one that ends the previous line. For a text of just
  // "\n" the subtraction wraps to npos, the search finds that LF itself, and the line comes out
  // empty, which is no end line.
  const std::size_t prev = text.rfind('\n', text.size() - 2);
  const std::size_t at = prev == std::string_view::npos ? 0 : prev + 1;
  std::string_view line = text.substr(at, text.size() - 1 - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.substr(0, kEndTag.size()) != kEndTag) return std::string_view::npos;
  const std::vector<std::string_view> f = Fields(line.substr(kEndTag.size()));
  Seal read{.present = true};
  // Fields gives at least one field, so f[0] exists. The second may be missing: "#end", TAB, "5"
  // reads as 5 lines and 0 removed.
  if (f.size() > 2 || !ReadNumber(f[0], read.lines) || (f.size() == 2 && !ReadNumber(f[1], read.removed)))
    return std::string_view::npos;
  if (seal) *seal = read;
  return at;
}

}  // namespace

Seal SealOf(std::string_view text) {
  Seal seal;
  EndLineAt(text, &seal);
  return seal;
}

// The result is a view of the front of text, which must outlive it; ReadCloudFile relies on its
// being a prefix.
std::string_view Unsealed(std::string_view text) {
  const std::size_t at = EndLineAt(text, nullptr);
  return at == std::string_view::npos ? text : text.substr(0, at);
}

// For "a\nb\n" and removed 3 the added line is "#end", TAB, "2", TAB, "3". A text without a final
// LF would get the tag glued to its last row.
std::string Sealed(std::string_view text, std::uint64_t removed) {
  std::string sealed(text);
  // A 64-bit number has at most 20 digits, so to_chars cannot run out of room and its error code
  // is not looked at.
  char digits[24];
  sealed += kEndTag;
  sealed.append(digits, std::to_chars(digits, digits + sizeof digits, CountLines(text)).ptr);
  sealed += '\t';
  sealed.append(digits, std::to_chars(digits, digits + sizeof digits, removed).ptr);
  sealed += '\n';
  return sealed;
}

std::string FileFault(std::string_view text, std::size_t max_lines, const LineCheck& check) {
  // An empty text is no fault here; ReadCloudFile refuses it when the file must be sealed.
  if (text.empty()) return "";
  if (platform::text::InvalidUTF8Bytes(text) != 0) return "not UTF-8 text";
  if (text.back() != '\n') return "the last line has no line end: the file was cut short";
  Seal seal;
  if (const std::size_t end = EndLineAt(text, &seal); end != std::string_view::npos) {
    // Taken off before the rows are walked, so the end line neither counts towards max_lines nor
    // reaches check.
    text = text.substr(0, end);
    if (CountLines(text) != seal.lines)
      return "the end line counts " + std::to_string(seal.lines) + " lines before it, the file holds " +
             std::to_string(CountLines(text)) + ": it was cut short or added to";
  }
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    // Always finds an LF: what is left of text is either empty or ends with one.
    const std::size_t end = text.find('\n', start);
    if (++lines > max_lines) return "more than " + std::to_string(max_lines) + " lines";
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::string why = check(line); !why.empty()) return "line " + std::to_string(lines) + ": " + why;
    start = end + 1;
  }
  return "";
}

// Empty fields are kept: "a", TAB, TAB, "b" gives three, and an empty line gives one empty field,
// so the result is never empty. The views point into line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// "mailto:x" passes; "https:", ":x" and "1a:b" do not. Bytes from 0x80 up are allowed after the
// colon.
bool IsAddress(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (const char ch : url)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
  return true;
}

std::optional<std::string> ReadBaseFile(const fs::path& path,
                                        const std::function<std::string(std::string_view)>& fault, Seal* seal) {
  files::ReadResult read = ReadSyncFile(path);
  // The causes of failure are not told apart, and seal is left untouched in each case.
  if (!read.ok() || !fault(read.data).empty()) return std::nullopt;
  if (seal) *seal = SealOf(read.data);
  return std::string(Unsealed(read.data));
}


fs::path PriorFileOf(const fs::path& base_file) {
  return base_file.parent_path() / (base_file.stem().string() + ".prior" + base_file.extension().string());
}

// now is part of the name, so files set aside at different times do not overwrite each other.
fs::path SetAsideFileOf(const fs::path& base_file, const fs::path& cloud_file, std::int64_t now) {
  return base_file.parent_path() /
         (cloud_file.stem().string() + ".damaged-" + std::to_string(now) + cloud_file.extension().string());
}

// Both conditions must hold: 10 of 19 is held back (20 > 19), 10 of 20 is not, and neither is 9 of
// 9.
bool HoldsBack(std::size_t deletions, std::size_t agreed) { return deletions >= 10 && deletions * 2 > agreed; }

std::string HeldBack(std::size_t deletions) {
  return Loc::F("Synchronisation retenue : elle supprimerait {1} éléments. « Synchroniser maintenant » la confirme.",
                Numbers::Str(static_cast<std::int64_t>(deletions)));
}

std::optional<fs::path> RemoteFolder() {
  const fs::path drive = files::CloudFolder();
  // Without the cloud folder itself nothing is made: no sync tool would carry it.
  if (!files::IsDirectory(drive)) return std::nullopt;
  const fs::path folder = drive / kCloudFolderName;
  if (files::IsDirectory(folder)) return folder;
  // Something other than a folder under that name is left alone and counts as no folder.
  if (files::Exists(folder) || !files::MakeFolder(folder)) return std::nullopt;
  return folder;
}

bool BeingDownloaded(const fs::path& folder, const std::string& name) {
  // A file that is there wins over any mark left beside it.
  if (files::Exists(folder / name)) return false;
  for (const std::string& mark : {"." + name + ".icloud", name + ".nextcloud", name + ".owncloud",
                                  ".syncthing." + name + ".tmp", "~syncthing~" + name + ".tmp"})
    if (files::Exists(folder / mark)) return true;
  return false;
}

files::ReadResult ReadSyncFile(const fs::path& path) { return files::ReadRegularFile(path, kMaxFileSize); }

bool WriteSyncFile(const fs::path& path, std::string_view text) { return files::WriteFileAtomic(path, text); }

bool IsConflictCopy(const std::string& candidate, const std::string& name) {
  const std::string stem = fs::path(name).stem().string();
  const std::string ext = fs::path(name).extension().string();
  // The length test keeps stem and extension from overlapping and leaves rest at least one
  // character, which rest.front() needs.
  if (candidate == name || candidate.size() <= stem.size() + ext.size()) return false;
  if (candidate.compare(0, stem.size(), stem) != 0) return false;
  if (candidate.compare(candidate.size() - ext.size(), ext.size(), ext) != 0) return false;
  // For "favoris.txt", the candidate "favoris.sync-conflict-1.txt" leaves ".sync-conflict-1".
  const std::string_view rest =
      std::string_view(candidate).substr(stem.size(), candidate.size() - stem.size() - ext.size());
  // The stem ends where the rest begins: "favorisX-conflict.txt" is another file's copy.
  const unsigned char first = static_cast<unsigned char>(rest.front());
  // A byte from 0x80 up belongs to a non-ASCII character, taken as a longer stem just as a letter
  // or digit is.
  if (std::isalnum(first) || first >= 0x80) return false;
  return Text::FindAsciiNoCase(rest, "conflict") != std::string_view::npos;
}

std::vector<ConflictCopy> ReadConflictCopies(const fs::path& folder, const std::string& name,
                                             const std::function<std::string(std::string_view)>& fault,
                                             std::vector<std::pair<fs::path, std::string>>* damaged) {
  std::vector<ConflictCopy> copies;
  for (const files::Entry& entry : files::List(folder)) {
    if (entry.is_directory || !IsConflictCopy(entry.name, name)) continue;
    // One that cannot be read stays where it is for a later run; a damaged one
    // for the user to look at.
    files::ReadResult read = ReadSyncFile(folder / entry.name);
    if (!read.ok()) continue;
    if (std::string why = fault(read.data); !why.empty()) {
      if (damaged) damaged->emplace_back(folder / entry.name, std::move(why));
      continue;
    }
    // The end line is dropped from the text, but its count of removed rows is kept beside it.
    copies.push_back({folder / entry.name, std::string(Unsealed(read.data)), ArrivalOf(folder / entry.name),
                      SealOf(read.data).removed});
  }
  return copies;
}

Arrival ArrivalOf(const fs::path& path) {
  const std::optional<double> changed = files::StatusChangeTime(path), modified = files::ModifiedTime(path);
  if (!changed || !modified) return {};
  // By the disk's clock, whose times the files carry.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  Arrival arrival;
  // A status change later than now, as after the clock was set back, gives age 0, not a negative
  // one.
  arrival.age = std::max(0.0, now - *changed);
  // Modified 300 seconds after the status change gives ahead 300; a lead of 60 or less stays 0.
  if (*modified - *changed > kClockSlackSeconds) arrival.ahead = static_cast<std::int64_t>(*modified - *changed);
  return arrival;
}

StampLimit LimitOf(std::int64_t now, const Arrival* arrival) {
  if (!arrival) return {now, 0};
  // With now 1000, age 20.7 and ahead 300 the limit is 980. A stamp of 900 then stays, 1200
  // becomes 900, and 1500 becomes 980, since 1200 is still past the limit.
  return {now - static_cast<std::int64_t>(std::floor(arrival->age)), arrival->ahead};
}

void TrashConflictCopies(const std::vector<ConflictCopy>& copies) {
  for (const ConflictCopy& copy : copies)
    if (!files::MoveToTrash(copy.path)) files::Delete(copy.path);
}

FileMark MarkOf(const fs::path& path, const std::string* bytes) {
  FileMark mark;
  const std::optional<std::uintmax_t> size = files::FileSize(path);
  const std::optional<double> modified = files::ModifiedTime(path);
  // Without a size or a time the mark stays at its defaults, as for a missing file.
  if (!size || !modified) return mark;
  mark.exists = true;
  mark.size = *size;
  mark.modified = *modified;
  // Passing the bytes already read ties the digest to what the run really saw, and spares a second
  // read.
  if (bytes) {
    mark.digest = platform::crypto::Hash(platform::crypto::Digest::Sha256, *bytes);
  } else if (const files::ReadResult read = ReadSyncFile(path); read.ok()) {
    mark.digest = platform::crypto::Hash(platform::crypto::Digest::Sha256, read.data);
  }
  return mark;
}

CloudRead ReadCloudFile(const std::optional<fs::path>& folder, const std::string& name,
                        const std::function<std::string(std::string_view)>& fault, bool sealed) {
  using Problem = CloudRead::Problem;
  CloudRead cloud;
  if (!folder) {
    cloud.problem = Problem::NoFolder;
    return cloud;
  }
  cloud.file = *folder / name;
  // By the disk's clock, whose times the files carry; a grace for another program's write on its way.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Only leftovers of writes to name itself are removed; those of other sync files are not this
  // call's to touch.
  files::RemoveLeftoverTemporaries(*folder, now - kLeftoverGraceSeconds,
                                   [&](const std::string& target) { return target == name; });
  if (const auto size = files::FileSize(cloud.file); size && *size > kMaxFileSize) {
    cloud.why = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    cloud.mark = MarkOf(cloud.file);
  } else {
    // Taken before the read, to be compared with the time MarkOf finds after it: a difference
    // means a write came in between.
    const std::optional<double> before = files::ModifiedTime(cloud.file);
    cloud.read = ReadSyncFile(cloud.file);
    cloud.mark = MarkOf(cloud.file, &cloud.read.data);
    cloud.arrival = ArrivalOf(cloud.file);
    // Replaced while read: a later write's check sees that it is not the file read.
    if (before != (cloud.mark.exists ? std::optional<double>(cloud.mark.modified) : std::nullopt))
      cloud.mark.digest = "?";
    if (cloud.read.not_regular) cloud.why = "not a regular file";
    if (cloud.read.ok()) cloud.why = fault(cloud.read.data);
    if (cloud.read.ok() && cloud.why.empty()) {
      cloud.seal = SealOf(cloud.read.data);
      // This machine last wrote it with an end line: it was emptied or cut at a line's end since.
      if (sealed && !cloud.seal.present)
        cloud.why = cloud.read.data.empty() ? "empty" : "no end line: the file was cut short";
      // Comes after the fault check and SealOf, which both need the end line.
      cloud.read.data.resize(Unsealed(cloud.read.data).size());
    }
  }
  // Tested before Unreadable, because something that is not a regular file also reads as
  // Unreadable but has its reason in why.
  if (!cloud.why.empty()) {
    // Refused whole: its rows stand for no one's list, and its gaps for no deletion.
    cloud.problem = Problem::Damaged;
    // These are still the complete bytes: when why is set, the end line was either never stripped
    // or not there.
    if (cloud.read.ok()) cloud.refused = cloud.read.data;
    cloud.read = {};
  } else if (cloud.read.status == files::ReadStatus::Unreadable) {
    cloud.problem = Problem::Unreadable;
  } else if (!cloud.read.ok() && BeingDownloaded(*folder, name)) {
    cloud.problem = Problem::Fetching;
  } else {
    // Also reached when the file is simply missing, so that a conflict copy can stand in for it.
    cloud.copies = ReadConflictCopies(*folder, name, fault, &cloud.damaged_copies);
  }
  return cloud;
}

std::string StopText(const CloudRead& cloud, const std::string& unreadable, const std::string& fetching) {
  // Damaged copies are logged whatever the problem, but do not stop the run by themselves.
  for (const auto& [file, why] : cloud.damaged_copies) LogDamaged(file, why);
  switch (cloud.problem) {
    case CloudRead::Problem::None:
      return "";
    case CloudRead::Problem::NoFolder:
      return Loc::T(
          "iCloud Drive est introuvable. Connectez-vous à iCloud et activez iCloud Drive dans les Réglages Système.");
    case CloudRead::Problem::Unreadable:
      // Named, in the log with why, as a damaged one is: the user must find it to mend it.
      ErrorLog::Append(
          {.type = "unreadable cloud file",
           .message = cloud.file.string() + ": " + (cloud.read.error.empty() ? unreadable : cloud.read.error),
           .where = "sync"});
      return Loc::F("Le fichier « {1} » du dossier cloud ne peut pas être lu : rien n'a été modifié.",
                    cloud.file.filename().string());
    case CloudRead::Problem::Fetching:
      return fetching;
    case CloudRead::Problem::Damaged:
      break;
  }
  LogDamaged(cloud.file, cloud.why);
  return Loc::F("Le fichier « {1} » du dossier cloud est endommagé : rien n'a été modifié.",
                cloud.file.filename().string());
}

CloudRead OpenCloudFile(const std::string& name, const std::string& unreadable, const std::string& fetching,
                        const std::function<std::string(std::string_view)>& fault, bool sealed) {
  CloudRead cloud = ReadCloudFile(RemoteFolder(), name, fault, sealed);
  cloud.stop = StopText(cloud, unreadable, fetching);
  return cloud;
}

std::unordered_map<std::string_view, KeySides> SidesOf(const std::vector<std::string>& local,
                                                       const std::vector<std::string>& remote,
                                                       const std::vector<std::string>& base) {
  std::unordered_map<std::string_view, KeySides> sides;
  sides.reserve(local.size() + remote.size() + base.size());
  for (const auto& [keys, side] : {std::pair{&local, &KeySides::local}, std::pair{&remote, &KeySides::remote},
                                   std::pair{&base, &KeySides::base}}) {
    for (std::size_t i = 0; i < keys->size(); ++i) {
      // A new key starts with all sides kAbsent, and a repeated one keeps its first row. Local {a,
      // b, a}, remote {b} and base {a, b} give a local 0, base 0 and no remote, so it was deleted
      // there.
      std::size_t& at = sides[(*keys)[i]].*side;
      if (at == kAbsent) at = i;
    }
  }
  return sides;
}

// A key adds to one count at most, as the two tests disagree on whether local is present; a key of
// the base lost on both sides adds to neither.
Deletions CountDeleted(const std::unordered_map<std::string_view, KeySides>& sides) {
  Deletions deleted;
  for (const auto& [key, where] : sides) {
    deleted.here += where.DeletedHere() ? 1 : 0;
    deleted.there += where.DeletedThere() ? 1 : 0;
  }
  return deleted;
}

std::string FoldAddress(std::string_view url) {
  std::string folded(url);
  const std::size_t colon = folded.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(folded[0])))
    return folded;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return folded;  // no scheme
  }
  LowerAsciiRange(folded, 0, colon);
  if (folded.compare(colon + 1, 2, "//") != 0) return folded;
  const std::size_t start = colon + 3;
  std::size_t end = folded.find_first_of("/?#", start);
  if (end == std::string::npos) end = folded.size();
  // The user name and password before "@" keep their case; the host is folded.
  const std::size_t at = folded.rfind('@', end == 0 ? 0 : end - 1);
  const std::size_t host = (at != std::string::npos && at >= start) ? at + 1 : start;
  LowerAsciiRange(folded, host, end);
  return folded;
}

}  // namespace Sync
