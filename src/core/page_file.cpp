#include "core/page_file.h"

#include <functional>
#include <map>
#include <mutex>

#include "core/own_page.h"
#include "platform/files.h"

namespace PageFile {
namespace {

struct Written {
  std::size_t text = 0;  // the text's hash
  std::uint64_t version = 0;
};

struct Versions {
  std::mutex lock;
  std::map<std::string, Written, std::less<>> files;
  std::uint64_t last = 0;
};

Versions& Kept() {
  static Versions versions;
  return versions;
}

void NoteWritten(const std::string& name, const std::string* html) {
  Versions& kept = Kept();
  std::lock_guard hold(kept.lock);
  if (!html) {
    kept.files.erase(name);
    return;
  }
  const std::size_t text = std::hash<std::string_view>{}(*html);
  auto [at, made] = kept.files.try_emplace(name);
  if (made || at->second.text != text) at->second = {text, ++kept.last};
}

bool IsPageName(const std::string& name) {
  return name.rfind("rezuvid_", 0) == 0 && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

void Fill(std::string& page, std::string_view slot, std::string_view value) {
  const std::size_t at = page.find(slot);
  if (at != std::string::npos) page.replace(at, slot.size(), value);
}

void FillAll(std::string& page, std::string_view slot, std::string_view value) {
  if (slot.empty()) return;
  for (std::size_t at = page.find(slot); at != std::string::npos; at = page.find(slot, at + value.size()))
    page.replace(at, slot.size(), value);
}

std::string Write(const std::string& name, const std::string& html) {
  if (!IsPageName(name)) return "";
  // A page file is written again before each showing: no need to wait for the disk.
  const platform::files::WriteOptions options{.private_mode = true, .durable = false};
  if (!platform::files::WriteFileAtomic(platform::files::TempFolder() / name, html, options)) {
    NoteWritten(name, nullptr);
    return "";
  }
  NoteWritten(name, &html);
  return OwnPage::FileURL(name);
}

void Delete(const std::string& name) {
  if (!IsPageName(name)) return;
  NoteWritten(name, nullptr);
  platform::files::Delete(platform::files::TempFolder() / name);
}

std::uint64_t Version(const std::string& name) {
  Versions& kept = Kept();
  std::lock_guard hold(kept.lock);
  const auto at = kept.files.find(name);
  return at == kept.files.end() ? 0 : at->second.version;
}

}  // namespace PageFile
