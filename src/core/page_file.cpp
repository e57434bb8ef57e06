#include "core/page_file.h"

#include "core/own_page.h"
#include "platform/files.h"

namespace PageFile {
namespace {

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
  if (!platform::files::WriteFileAtomic(platform::files::TempFolder() / name, html, options)) return "";
  return OwnPage::FileURL(name);
}

void Delete(const std::string& name) {
  if (IsPageName(name)) platform::files::Delete(platform::files::TempFolder() / name);
}

}  // namespace PageFile
