#include "support/own_desktop.h"

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The folders a search path lists, else its default.
std::vector<fs::path> SearchPath(const char* variable, const char* fallback) {
  const char* set = std::getenv(variable);
  std::string_view text = set && *set ? set : fallback;
  std::vector<fs::path> folders;
  while (!text.empty()) {
    const std::size_t colon = text.find(':');
    if (colon != 0) folders.emplace_back(std::string(text.substr(0, colon)));
    text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  }
  return folders;
}

// Links into one folder what the folders hold, the first of a name winning,
// but the names left out.
void Mirror(const std::vector<fs::path>& folders, const fs::path& into, const std::set<std::string>& left_out) {
  fs::create_directories(into);
  std::error_code ec;
  for (const fs::path& folder : folders) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (left_out.count(name) || name.ends_with("-mimeapps.list")) continue;
      std::error_code exists;
      if (!fs::exists(fs::symlink_status(into / name, exists))) fs::create_symlink(it->path(), into / name, exists);
    }
    ec.clear();
  }
}

}  // namespace

OwnDesktop::OwnDesktop() {
  std::string tmpl = (fs::temp_directory_path() / "dorv-desktop-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  data_ = root_ / "share";
  Mirror(SearchPath("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/"), data_, {"applications"});
  fs::create_directories(Applications());
  const fs::path config = root_ / "xdg";
  Mirror(SearchPath("XDG_CONFIG_DIRS", "/etc/xdg"), config, {"mimeapps.list", "autostart"});
  environment_.Set("XDG_DATA_DIRS", data_.string());
  environment_.Set("XDG_CONFIG_DIRS", config.string());
}

OwnDesktop::~OwnDesktop() {
  std::error_code ec;
  fs::remove_all(root_, ec);  // the links only, never what they lead to
}

}  // namespace testsupport
