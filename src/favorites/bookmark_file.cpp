#include "favorites/bookmark_file.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>

#include "core/own_page.h"
#include "core/page_file.h"
#include "platform/files.h"

namespace BookmarkFile {
namespace {

constexpr std::string_view kStem = "rezuvid_signets";
constexpr std::string_view kExtension = ".html";

// The page file name at the end of an own page's address, without query or fragment.
std::string NameIn(const std::string& url) {
  if (!OwnPage::IsOwn(url)) return "";
  const std::string path = url.substr(0, url.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

bool IsPageName(std::string_view name) {
  if (name.size() < kStem.size() + kExtension.size() || name.substr(0, kStem.size()) != kStem ||
      name.substr(name.size() - kExtension.size()) != kExtension)
    return false;
  std::string_view middle = name.substr(kStem.size(), name.size() - kStem.size() - kExtension.size());
  if (middle.empty()) return true;
  if (middle.front() != '-' || middle.size() < 2 || middle.size() > 10) return false;
  for (char c : middle.substr(1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The names handed out in this run, for the clean-up at quit.
std::set<std::string>& Named() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

bool IsPageURL(const std::string& url) { return IsPageName(NameIn(url)); }

std::string FileNameFor(const std::string& url) {
  const std::string own = NameIn(url);
  if (IsPageName(own) && own.size() > kStem.size() + kExtension.size()) {
    Named().insert(own);
    return own;
  }
  static unsigned counter = 0;
  std::string name;
  std::error_code error;
  do {
    counter = counter % 999999999u + 1;
    name = std::string(kStem) + "-" + std::to_string(counter) + std::string(kExtension);
  } while (std::filesystem::exists(platform::files::TempFolder() / name, error));
  Named().insert(name);
  return name;
}

std::string NameOf(const std::string& url) {
  const std::string name = NameIn(url);
  return IsPageName(name) ? name : "";
}

void Remove(const std::string& name) {
  if (!IsPageName(name)) return;
  PageFile::Delete(name);
  Named().erase(name);
}

void RemoveAll() {
  for (const std::string& name : Named()) PageFile::Delete(name);
  Named().clear();
}

}  // namespace BookmarkFile
