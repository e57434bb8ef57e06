#include "core/page_file.h"

#include <filesystem>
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

// What the versions of the private windows' pages are kept under, before their names.
constexpr std::string_view kPrivateKey = "prive/";

bool IsPageName(const std::string& name) {
  return name.rfind("rezuvid_", 0) == 0 && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Their versions are not those of the pages of the same name elsewhere.
std::string KeptName(const std::string& name, bool private_windows) {
  return private_windows ? std::string(kPrivateKey) + name : name;
}

std::filesystem::path FolderFor(bool private_windows) {
  return private_windows ? OwnPage::PrivateFolder() : platform::files::TempFolder();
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

std::string Write(const std::string& name, const std::string& html, bool private_windows) {
  if (!IsPageName(name)) return "";
  const std::string kept = KeptName(name, private_windows);
  const std::filesystem::path folder = FolderFor(private_windows);
  // A page file is written again before each showing: no need to wait for the disk.
  const platform::files::WriteOptions options{.private_mode = true, .durable = false};
  if ((private_windows && !platform::files::MakeFolder(folder, true)) ||
      !platform::files::WriteFileAtomic(folder / name, html, options)) {
    NoteWritten(kept, nullptr);
    return "";
  }
  NoteWritten(kept, &html);
  return OwnPage::FileURL(name, private_windows);
}

void RemovePrivatePages() {
  {
    Versions& kept = Kept();
    std::lock_guard hold(kept.lock);
    std::erase_if(kept.files, [](const auto& file) { return file.first.starts_with(kPrivateKey); });
  }
  platform::files::Delete(OwnPage::PrivateFolder());
}

void Delete(const std::string& name, bool private_windows) {
  if (!IsPageName(name)) return;
  NoteWritten(KeptName(name, private_windows), nullptr);
  platform::files::Delete(FolderFor(private_windows) / name);
}

std::uint64_t Version(const std::string& name) {
  Versions& kept = Kept();
  std::lock_guard hold(kept.lock);
  const auto at = kept.files.find(name);
  return at == kept.files.end() ? 0 : at->second.version;
}

}  // namespace PageFile
