// The names of downloaded files and the origin mark they carry.
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/crypto.h"
#include "platform/files.h"

namespace DownloadManager {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxChars = 180;
constexpr std::size_t kKeptChars = 170;
constexpr std::size_t kMaxExtensionChars = 10;
// The system takes 255 bytes per name, and a clean name grows: " (999)" for a
// free final name, the partial ending and another " (999)" for a free partial
// name, then "." and ".attributes" for the hidden attributes file with "." and
// ".XXXXXX" more while that file is written.
constexpr std::size_t kMaxBytes = 255 - 6 - (sizeof(kPartialEnding) - 1) - 6 - 12 - 8;
constexpr int kMaxNumber = 999;

// Control, invisible and direction-changing characters that could hide a name's real end.
bool Dropped(char32_t c) {
  // U+202E shows why these matter: "photo", U+202E, "gpj.exe" is drawn as "photoexe.jpg" although
  // the name ends in ".exe". The ordinary space, 0x20, lies just outside the first range and is
  // kept.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// The code points of valid UTF-8 text, each with its bytes.
std::vector<std::pair<char32_t, std::string>> CodePoints(const std::string& text) {
  // The lead byte alone gives the length, so the text must already be valid UTF-8; CleanFileName
  // passes it through Text::ValidUTF8 first.
  std::vector<std::pair<char32_t, std::string>> out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text must not make the loop below read past it.
    n = std::min(n, text.size() - i);
    // The mask removes the length bits of the lead byte, then each following byte adds six bits:
    // C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9, "é".
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.emplace_back(cp, text.substr(i, n));
    i += n;
  }
  return out;
}

std::size_t CharCount(const std::string& text) {
  // Every byte except a continuation byte (10xxxxxx) starts a character, so "é", two bytes long,
  // counts once.
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The longest start of text within max bytes that ends on a character boundary.
std::string LeftBytes(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte to be cut off. While it continues a character, the cut moves back:
  // "aé" with max 2 would split the "é", so only "a" is returned.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty, or the loop would never end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string NoSeparators(std::string text, const char* order) {
  // Each separator becomes its own dash, "a/b:c" giving "a-b-c". A dash is in none of the lists
  // passed in, so the order of the characters doesn't change the result.
  for (const char* c = order; *c; ++c) text = ReplaceAll(std::move(text), std::string(1, *c), "-");
  return text;
}

// Keeps the extension (when short) and cuts the rest so that the name fits.
std::string Shorten(const std::string& name, std::size_t max, bool bytes) {
  // Both helpers follow the same flag, so a name is measured and cut in the same unit, bytes or
  // characters.
  auto length = [&](const std::string& s) { return bytes ? s.size() : CharCount(s); };
  auto left = [&](const std::string& s, std::size_t n) {
    return bytes ? LeftBytes(s, n) : Text::LeftChars(s, n);
  };
  if (length(name) <= max) return name;
  std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (dot != std::string::npos && CharCount(extension) <= kMaxExtensionChars) {
    // The cut never reaches the dot. A name over 180 characters with at most 10 of extension has
    // at least 170 before the dot, and in bytes the part before the dot is longer than keep
    // whenever the name is longer than max.
    std::size_t keep = bytes ? max - 1 - extension.size() : kKeptChars;
    return left(name, keep) + "." + extension;
  }
  return left(name, max);
}

}  // namespace

// Returns an empty string when nothing usable is left, as for "...", so a caller needs a name to
// fall back on.
std::string CleanFileName(const std::string& name) {
  std::string text = NoSeparators(Text::ValidUTF8(name), "/\\:");
  std::string kept;
  for (const auto& [cp, bytes] : CodePoints(text))
    if (!Dropped(cp)) kept += bytes;
  // Blanks between leading dots would leave a hidden name once trimmed.
  for (std::string before; before != kept;) {
    // Repeats until a round changes nothing. " . .bashrc" becomes " .bashrc" after one round and
    // "bashrc" after the next.
    before = kept;
    kept = Text::Trim(kept);
    // For a name of dots alone find_first_not_of gives npos; the min turns that into the full
    // length and the name becomes empty.
    kept.erase(0, std::min(kept.find_first_not_of('.'), kept.size()));
  }
  kept = Shorten(kept, kMaxChars, false);
  // The limit in characters doesn't bound the bytes: 180 characters of three bytes each take 540.
  // Hence a second pass that counts bytes.
  kept = Shorten(kept, kMaxBytes, true);
  // Shortening can cut right after a blank, which would then end the name.
  return Text::Trim(kept);
}

fs::path UniqueFile(const fs::path& folder, const std::string& name, const fs::path& own) {
  // The name must be a single path component. One that starts with "/" would replace folder
  // altogether in folder / name, and ".." would lead out of it. An empty result means that no path
  // could be given.
  if (folder.empty() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return {};
  // The caller's own path counts as free even when it exists, so a file that already has the
  // wanted name isn't numbered against itself.
  const auto free = [&](const fs::path& candidate) { return candidate == own || !platform::files::Exists(candidate); };
  fs::path first = folder / name;
  if (free(first)) return first;
  std::string base = name, extension;
  std::size_t dot = name.find('.');
  // The first dot tells whether there is an extension and the last one where it starts:
  // "archive.tar.gz" becomes "archive.tar (1).gz". A name with a leading dot is kept whole, so
  // ".profile" becomes ".profile (1)".
  if (dot != std::string::npos && dot > 0) {
    std::size_t last = name.rfind('.');
    base = name.substr(0, last);
    extension = name.substr(last);
  }
  // The number adds at most the six bytes of " (999)" that kMaxBytes leaves room for; a higher
  // limit here needs a smaller kMaxBytes.
  for (int n = 1; n <= kMaxNumber; ++n) {
    fs::path candidate = folder / (base + " (" + std::to_string(n) + ")" + extension);
    if (free(candidate)) return candidate;
  }
  return {};
}

std::string FileNameFromURL(const std::string& url) {
  // The fragment and the query go before the last slash is looked for, as in "get?file=a/b" that
  // slash belongs to the query.
  std::string text = url.substr(0, url.find('#'));
  text = text.substr(0, text.find('?'));
  std::size_t slash = text.rfind('/');
  if (slash != std::string::npos) text = text.substr(slash + 1);
  // Decoding comes after the split, so an encoded slash stays part of the name: "a%2Fb.zip"
  // becomes "a/b.zip" here and "a-b.zip" below.
  text = Text::ValidUTF8(platform::crypto::UrlDecode(text));
  text = Text::Trim(NoSeparators(std::move(text), ":\\/"));
  // An address that ends in a slash leaves nothing to name the file after.
  return text.empty() ? "telechargement" : text;
}

std::string FileNameFromDisposition(const std::string& header) {
  // Positions are looked up in an ASCII-lowered copy of the same length.
  const std::string lower = Text::LowerAscii(header);
  std::string value;
  // The extended form wins over the plain one wherever it stands in the header. The offsets 10 and
  // 9 below are the lengths of "filename*=" and "filename=".
  if (std::size_t at = lower.find("filename*="); at != std::string::npos) {
    value = header.substr(at + 10);
    value = value.substr(0, value.find(';'));
    // Skips the character set before the two quotes: "UTF-8''na%C3%AFve.txt" leaves
    // "na%C3%AFve.txt", decoded below to "naïve.txt".
    if (std::size_t quotes = value.find("''"); quotes != std::string::npos) value = value.substr(quotes + 2);
    value = ReplaceAll(std::move(value), "\"", "");
    value = Text::ValidUTF8(platform::crypto::UrlDecode(Text::Trim(value)));
  } else if (std::size_t plain = lower.find("filename="); plain != std::string::npos) {
    value = header.substr(plain + 9);
    value = value.substr(0, value.find(';'));
    // The plain form is not percent-decoded, so "a%20b.txt" stays as it is.
    value = Text::Trim(ReplaceAll(std::move(value), "\"", ""));
  } else {
    return "";
  }
  // Leading dots and length are left alone here; CleanFileName deals with both.
  return Text::Trim(NoSeparators(std::move(value), "/\\:"));
}

std::string ExtensionForType(const std::string& content_type) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"application/zip", "zip"},
      {"application/x-zip-compressed", "zip"},
      {"application/x-zip", "zip"},
      {"application/pdf", "pdf"},
      {"application/x-apple-diskimage", "dmg"},
      {"application/x-newton-compatible-pkg", "pkg"},
      {"application/vnd.apple.installer+xml", "pkg"},
      {"application/x-msdownload", "exe"},
      {"application/x-msdos-program", "exe"},
      {"application/vnd.microsoft.portable-executable", "exe"},
      {"application/x-msi", "msi"},
      {"application/x-ms-installer", "msi"},
      {"application/gzip", "gz"},
      {"application/x-gzip", "gz"},
      {"application/x-tar", "tar"},
      {"application/x-bzip2", "bz2"},
      {"application/x-7z-compressed", "7z"},
      {"application/vnd.rar", "rar"},
      {"application/x-rar-compressed", "rar"},
      {"application/vnd.android.package-archive", "apk"},
      {"application/epub+zip", "epub"},
      {"application/msword", "doc"},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
      {"application/vnd.ms-excel", "xls"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
      {"application/vnd.ms-powerpoint", "ppt"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
      {"application/json", "json"},
      {"text/csv", "csv"},
      {"text/plain", "txt"},
      {"audio/mpeg", "mp3"},
      {"audio/wav", "wav"},
      {"audio/x-wav", "wav"},
      {"video/mp4", "mp4"},
      {"video/quicktime", "mov"},
      {"image/png", "png"},
      {"image/jpeg", "jpg"},
      {"image/gif", "gif"},
      {"image/svg+xml", "svg"},
      {"image/webp", "webp"},
  };
  // "Application/PDF; charset=binary" is reduced to "application/pdf" and gives "pdf", without a
  // dot. The match is exact, and a type outside the table, such as "application/octet-stream",
  // gives "".
  std::string type = Text::Lower(content_type);
  type = Text::Trim(type.substr(0, type.find(';')));
  for (const auto& [name, extension] : kTypes)
    if (type == name) return extension;
  return "";
}

void Quarantine(const fs::path& file, const std::string& origin, const std::string& referrer) {
  if (file.empty() || !platform::files::Exists(file)) return;
  // An empty address leaves an attribute already on the file unchanged; it doesn't remove it.
  if (!origin.empty()) platform::files::SetXattr(file, "xdg.origin.url", origin);
  if (!referrer.empty()) platform::files::SetXattr(file, "xdg.referrer.url", referrer);
}

void ClearQuarantine(const fs::path& file) {
  if (file.empty()) return;
  // These names must stay the same as those Quarantine writes, or marks would be left behind.
  platform::files::RemoveXattr(file, "xdg.origin.url");
  platform::files::RemoveXattr(file, "xdg.referrer.url");
}

}  // namespace DownloadManager
